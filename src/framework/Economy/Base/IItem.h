#pragma once
#include <string>

namespace TQ::Gameplay::Base {

// Anything addressed by a string key: catalogue items and the world's records.
class IItem {
public:
    virtual ~IItem() = default;
    virtual const std::string& Key() const = 0;
};

}  // namespace TQ::Gameplay::Base
