#pragma once
// Reading a cut-scene's start arguments: a missing or mistyped entry gives the fallback.
#include <any>
#include <cstddef>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "presentation/Cutscenes/Cutscene.h"

namespace TQ::Gameplay::Cutscenes {

template <class T>
T Argument(const CutsceneObjects& arguments, size_t index, T fallback = {}) {
    if (index >= arguments.size()) return fallback;
    if (auto* v = std::any_cast<T>(&arguments[index])) return *v;
    return fallback;
}

// An object passed as its transform or as itself.
inline Engine::GameObject* ObjectArgument(const CutsceneObjects& arguments, size_t index) {
    if (index >= arguments.size()) return nullptr;
    if (auto* t = std::any_cast<Engine::Transform*>(&arguments[index])) return *t ? &(*t)->gameObject() : nullptr;
    if (auto* o = std::any_cast<Engine::GameObject*>(&arguments[index])) return *o;
    return nullptr;
}

}  // namespace TQ::Gameplay::Cutscenes
