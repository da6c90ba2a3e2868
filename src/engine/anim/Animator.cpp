#include "engine/anim/Animator.h"

#include "engine/core/TypeReflection.h"

ENGINE_TYPE(Engine::Animator, "Engine.Animator", Engine::Component);

namespace Engine {

void Animator::Reflect(TypeBuilder<Animator>& t) { t.Field("_controller", &Animator::_controller); }

bool Animator::GetBool(std::string_view name) const { return GetFloat(name) != 0.0f; }

int Animator::GetInteger(std::string_view name) const { return static_cast<int>(GetFloat(name)); }

float Animator::GetFloat(std::string_view name) const {
    auto it = _values.find(name);
    return it == _values.end() ? 0.0f : it->second;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    auto it = _triggers.find(name);
    return it != _triggers.end() && it->second;
}

int Animator::CountOf(AnimatorCall::Kind kind, std::string_view name) const {
    int n = 0;
    for (const auto& c : _calls)
        if (c.kind == kind && c.name == name) ++n;
    return n;
}

void Animator::SetTrigger(std::string_view name) {
    _triggers[std::string(name)] = true;
    _calls.push_back({AnimatorCall::Kind::SetTrigger, std::string(name), 1});
}

void Animator::ResetTrigger(std::string_view name) {
    _triggers[std::string(name)] = false;
    _calls.push_back({AnimatorCall::Kind::ResetTrigger, std::string(name), 0});
}

void Animator::SetBool(std::string_view name, bool value) {
    _values[std::string(name)] = value ? 1.0f : 0.0f;
    _calls.push_back({AnimatorCall::Kind::SetBool, std::string(name), value ? 1.0f : 0.0f});
}

void Animator::SetInteger(std::string_view name, int value) {
    _values[std::string(name)] = static_cast<float>(value);
    _calls.push_back({AnimatorCall::Kind::SetInteger, std::string(name), static_cast<float>(value)});
}

void Animator::SetFloat(std::string_view name, float value) {
    _values[std::string(name)] = value;
    _calls.push_back({AnimatorCall::Kind::SetFloat, std::string(name), value});
}

}  // namespace Engine
