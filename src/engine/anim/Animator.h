#pragma once
// The animation controller views drive: trigger, bool, int and float parameters, and
// the motion they choose. It keeps the parameter values and a record of every call in
// order, so headless tests can read what a view asked for.
// Motion is data on the component: clips of transform keys (offsets from the object's
// pose at its first update: position added, euler degrees turned, scale multiplied),
// with events that call a named method on the object's components (AnimationEvents),
// and transitions that pick a clip:
//   {"clip": "Emote3", "trigger": "Emote", "integer": "Emotion", "equals": 3}
//   {"clip": "Hit", "bool": "Hit"}        loops while the bool holds, ends its cycle after
//   {"clip": "Emo3", "integer": "emo", "equals": 3}   a state: loops while the integer
//                                         equals, left at once when it changes
// Transitions are taken, first match in list order, only from the default clip (or from
// no clip); a chosen clip runs to its end, consuming its trigger, then the default clip
// (looping) comes back. A clip may name a sprite ("sprite": "Atlas:name" or an image path)
// that the object's Image shows from the clip's start.
// A component without clips of its own reads its controller, when `_controller` names one,
// from the asset "Animators/<controller>" ({"defaultClip", "clips", "transitions"}).
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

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

struct AnimatorKey {
    float time = 0;
    glm::vec3 position{0.0f};
    glm::vec3 rotation{0.0f};  // euler degrees
    glm::vec3 scale{1.0f};
};

struct AnimatorEvent {
    float time = 0;
    std::string function;
};

struct AnimatorClip {
    std::string name;
    float length = 0;
    std::vector<AnimatorKey> keys;  // by time
    std::vector<AnimatorEvent> events;
    std::string sprite;  // empty: the Image keeps its sprite
};

struct AnimatorTransition {
    std::string clip;
    std::string trigger;  // set trigger, consumed when taken
    std::string boolName;  // held bool
    std::string integer;  // with trigger: the integer must equal `equals`
    int equals = 0;
};

void to_json(Json& j, const AnimatorKey& k);
void from_json(const Json& j, AnimatorKey& k);
void to_json(Json& j, const AnimatorEvent& e);
void from_json(const Json& j, AnimatorEvent& e);
void to_json(Json& j, const AnimatorClip& c);
void from_json(const Json& j, AnimatorClip& c);
void to_json(Json& j, const AnimatorTransition& t);
void from_json(const Json& j, AnimatorTransition& t);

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

    // Motion.
    void AddClip(AnimatorClip clip) { _clips.push_back(std::move(clip)); }
    void AddTransition(AnimatorTransition transition) { _transitions.push_back(std::move(transition)); }
    void SetDefaultClip(std::string name) { _defaultClip = std::move(name); }
    // The clip running now ("" for none) and the seconds into it.
    const std::string& CurrentClip() const { return _current; }
    float ClipTime() const { return _time; }
    // Moves the motion on by a time step (Update does with the frame's delta).
    void Advance(float dt);

    const std::string& Controller() const { return _controller; }
    // Reads "Animators/<name>" into the motion; false when there is no such asset.
    bool LoadController(const std::string& name);

    void Update() override;
    static void Reflect(TypeBuilder<Animator>& t);

private:
    const AnimatorClip* FindClip(std::string_view name) const;
    const AnimatorTransition* Choose() const;
    void Begin(const std::string& clip, const AnimatorTransition* by);
    void FireEvents(const AnimatorClip& clip, float from, float to, bool includeFrom);
    void ApplyPose(const AnimatorClip* clip, float time);

    std::string _controller;  // the authored controller's name
    std::string _defaultClip;
    std::vector<AnimatorClip> _clips;
    std::vector<AnimatorTransition> _transitions;
    std::string _current;
    bool Holds(const AnimatorTransition& by) const;

    std::string _heldBy;  // the bool holding the current clip, if any
    std::string _heldInteger;  // or the integer, with the value it must keep
    int _heldEquals = 0;
    float _time = 0;
    bool _restTaken = false;
    glm::vec3 _restPosition{0.0f};
    glm::quat _restRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _restScale{1.0f};
    std::map<std::string, float, std::less<>> _values;
    std::map<std::string, bool, std::less<>> _triggers;
    std::vector<AnimatorCall> _calls;
};

}  // namespace Engine
