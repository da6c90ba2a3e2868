#pragma once
// One entry of the boot list: a display name and the scene object that carries systems.
#include <string>

#include "engine/scene/Ref.h"

class SystemShell {
public:
    SystemShell() = default;
    SystemShell(std::string name, Engine::GameObject* objectHandler) : _name(std::move(name)), _objectHandler(objectHandler) {}

    const std::string& Name() const { return _name; }
    // Null once the object is gone.
    Engine::GameObject* ObjectHandler() const { return _objectHandler.Get(); }

private:
    friend void from_json(const Engine::Json& j, SystemShell& shell);
    friend void to_json(Engine::Json& j, const SystemShell& shell);

    std::string _name;
    Engine::Ref<Engine::GameObject> _objectHandler;
};

// {"_name": "...", "_objectHandler": {"$ref": "Path/Of/Object"}}
void from_json(const Engine::Json& j, SystemShell& shell);
void to_json(Engine::Json& j, const SystemShell& shell);
