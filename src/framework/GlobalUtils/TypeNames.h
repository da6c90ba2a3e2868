#pragma once
// Readable class names for log lines and look-up failures: the registered dotted name,
// else the demangled C++ name.
#include <string>
#include <typeindex>

class TypeNames {
public:
    static std::string Full(std::type_index type);
    static std::string Short(std::type_index type);
};
