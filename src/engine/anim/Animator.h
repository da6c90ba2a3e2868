#pragma once
// The animation controller facade views drive: trigger, bool, int and float parameters.
// It keeps the parameter values and a record of every call in order, so headless tests
// can read what a view asked for; motion is added by the presentation layer later.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"

namespace Engine {

struct AnimatorCall {
    enum class Kind { SetTrigger, ResetTrigger, SetBool, SetInteger, SetFloat };
    Kind kind;
    std::string name;
    float value = 0;  // bools as 0/1

    bool operator==(const AnimatorCall&) const = default;
};

class Animator : public Component {
public:
    Animator() = default;

    bool GetBool(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    // A trigger stays set until ResetTrigger (or consumption by the motion layer).
    bool IsTriggerSet(std::string_view name) const;
    const std::vector<AnimatorCall>& Calls() const { return _calls; }
    int CountOf(AnimatorCall::Kind kind, std::string_view name) const;

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    void SetInteger(std::string_view name, int value);
    void SetFloat(std::string_view name, float value);
    void ClearCalls() { _calls.clear(); }

    static void Reflect(TypeBuilder<Animator>& t);

private:
    std::string _controller;  // the authored controller's name; motion comes later
    std::map<std::string, float, std::less<>> _values;
    std::map<std::string, bool, std::less<>> _triggers;
    std::vector<AnimatorCall> _calls;
};

}  // namespace Engine
