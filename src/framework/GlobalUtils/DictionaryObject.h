#pragma once
// A pooled object filed under a string key.
#include <string>

#include "engine/scene/Component.h"

class DictionaryObject : public Engine::Component {
public:
    static void Reflect(Engine::TypeBuilder<DictionaryObject>& t);

    std::string Key;
};
