/*
 * Plays keyframe clips on the object's transform, steered by named parameters. Update passes the
 * frame time to Advance, which asks Choose for a matching transition, starts clips through Begin,
 * fires the events the step crosses and writes the result through ApplyPose. The parameter setters
 * only store a value and log the call, so a change moves nothing until the next Advance. Clips and
 * transitions come from JSON, from a controller asset or from code, and refer to each other by
 * name.
 */
#include "engine/anim/Animator.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

#include "engine/anim/AnimationEvents.h"
#include "engine/assets/Assets.h"
#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

ENGINE_TYPE(Engine::Animator, "Engine.Animator", Engine::Component);

namespace Engine {

namespace {
// An absent key gives the fallback, but a present one must hold at least three numbers, since at()
// and get() throw otherwise.
glm::vec3 Vec(const Json& j, const char* key, glm::vec3 fallback) {
    if (!j.contains(key)) return fallback;
    const Json& v = j.at(key);
    return {v.at(0).get<float>(), v.at(1).get<float>(), v.at(2).get<float>()};
}
Json Arr(const glm::vec3& v) { return Json::array({v.x, v.y, v.z}); }
}  // namespace

void to_json(Json& j, const AnimatorKey& k) {
    j = Json{{"time", k.time}, {"position", Arr(k.position)}, {"rotation", Arr(k.rotation)}, {"scale", Arr(k.scale)}};
}
void from_json(const Json& j, AnimatorKey& k) {
    k.time = j.value("time", 0.0f);
    k.position = Vec(j, "position", glm::vec3(0.0f));
    k.rotation = Vec(j, "rotation", glm::vec3(0.0f));
    // Scale multiplies the rest scale, so its neutral value is 1; a default of 0 would collapse
    // the object.
    k.scale = Vec(j, "scale", glm::vec3(1.0f));
}
void to_json(Json& j, const AnimatorEvent& e) { j = Json{{"time", e.time}, {"function", e.function}}; }
void from_json(const Json& j, AnimatorEvent& e) {
    e.time = j.value("time", 0.0f);
    e.function = j.value("function", std::string());
}
void to_json(Json& j, const AnimatorClip& c) {
    j = Json{{"name", c.name}, {"length", c.length}, {"keys", c.keys}, {"events", c.events}};
    if (!c.sprite.empty()) j["sprite"] = c.sprite;
}
void from_json(const Json& j, AnimatorClip& c) {
    c.name = j.value("name", std::string());
    c.keys = j.value("keys", std::vector<AnimatorKey>());
    // ApplyPose searches keys in time order. The stable sort keeps keys of equal time as authored,
    // so two at one time still make a jump in the intended direction.
    std::stable_sort(c.keys.begin(), c.keys.end(), [](const AnimatorKey& a, const AnimatorKey& b) { return a.time < b.time; });
    c.events = j.value("events", std::vector<AnimatorEvent>());
    c.sprite = j.value("sprite", std::string());
    // Without a length the clip lasts to its last key or event.
    float end = 0;
    for (const auto& k : c.keys) end = std::max(end, k.time);
    for (const auto& e : c.events) end = std::max(end, e.time);
    // With a last key at 0.5 and a last event at 0.8 the default is 0.8; a given length wins even
    // when it is shorter.
    c.length = j.value("length", end);
}
void to_json(Json& j, const AnimatorTransition& t) {
    j = Json{{"clip", t.clip}};
    if (!t.trigger.empty()) j["trigger"] = t.trigger;
    if (!t.boolName.empty()) j["bool"] = t.boolName;
    if (!t.integer.empty()) {
        j["integer"] = t.integer;
        j["equals"] = t.equals;
    }
}
void from_json(const Json& j, AnimatorTransition& t) {
    t.clip = j.value("clip", std::string());
    t.trigger = j.value("trigger", std::string());
    t.boolName = j.value("bool", std::string());
    t.integer = j.value("integer", std::string());
    t.equals = j.value("equals", 0);
}

void Animator::Reflect(TypeBuilder<Animator>& t) {
    t.Field("_controller", &Animator::_controller)
        .Field("_defaultClip", &Animator::_defaultClip)
        .Field("_clips", &Animator::_clips)
        .Field("_transitions", &Animator::_transitions)
        .Custom([](Animator& a, const Json&) {
            if (a._clips.empty() && !a._controller.empty()) a.LoadController(a._controller);
        });
}

// Nothing is changed until the asset has loaded as an object, so a false return leaves the old
// motion intact. Success replaces clips and transitions but does not reset the running clip's name
// or time.
bool Animator::LoadController(const std::string& name) {
    const std::string path = "Animators/" + name;
    if (name.empty() || !Assets::Exists(path)) return false;
    auto json = Assets::LoadJson(path);
    if (!json || !json->is_object()) return false;
    _controller = name;
    _defaultClip = json->value("defaultClip", std::string());
    _clips = json->value("clips", std::vector<AnimatorClip>());
    _transitions = json->value("transitions", std::vector<AnimatorTransition>());
    return true;
}

// The first of several clips with one name wins. The pointer goes into _clips, so it must not be
// kept across a change of that vector.
const AnimatorClip* Animator::FindClip(std::string_view name) const {
    for (const auto& c : _clips)
        if (c.name == name) return &c;
    return nullptr;
}

// Every condition a transition names must hold: one with trigger "Emote" and "Emotion" equal to 3
// needs both. Transitions to unknown clips are passed over, so the result can go straight to
// Begin. The trigger is only read here; Begin consumes it.
const AnimatorTransition* Animator::Choose() const {
    for (const auto& t : _transitions) {
        if (!FindClip(t.clip)) continue;
        if (!t.boolName.empty() && !GetBool(t.boolName)) continue;
        if (!t.trigger.empty() && !IsTriggerSet(t.trigger)) continue;
        if (!t.integer.empty() && GetInteger(t.integer) != t.equals) continue;
        if (t.boolName.empty() && t.trigger.empty() && t.integer.empty()) continue;  // a transition needs a condition
        return &t;
    }
    return nullptr;
}

// Only an integer standing alone makes a state. Beside a trigger or a bool it just helps select
// the clip.
bool Animator::Holds(const AnimatorTransition& by) const { return by.trigger.empty() && by.boolName.empty() && !by.integer.empty(); }

// A null transition means a restart or the default clip and wipes both kinds of hold, so Advance
// has to put the hold back when it loops a held clip.
void Animator::Begin(const std::string& clip, const AnimatorTransition* by) {
    _current = clip;
    _time = 0;
    _heldBy = by ? by->boolName : std::string();
    _heldInteger = by && Holds(*by) ? by->integer : std::string();
    _heldEquals = by ? by->equals : 0;
    if (by && !by->trigger.empty()) _triggers[by->trigger] = false;  // consumed, not a call
    if (const AnimatorClip* c = FindClip(clip)) {
        if (!c->sprite.empty())
            if (auto* image = gameObject()->GetComponent<Image>()) image->SetSprite(Sprite::Find(c->sprite));
        // Events at time 0 fire here because the steps in Advance leave out their start time; each
        // loop fires them again.
        FireEvents(*c, 0, 0, true);
    }
}

void Animator::FireEvents(const AnimatorClip& clip, float from, float to, bool includeFrom) {
    for (const auto& e : clip.events) {
        // Steps leave out their start and include their end, so neighbours never fire an event
        // twice: with steps 0 to 0.1 and 0.1 to 0.2, an event at 0.1 belongs to the first.
        bool inside = includeFrom ? (e.time >= from && e.time <= to) : (e.time > from && e.time <= to);
        if (inside && !e.function.empty()) AnimationEvents::Invoke(*gameObject(), e.function);
    }
}

// Without a clip or keys the default key applies, which returns the object to its rest pose. Keys
// must be in time order; from_json sorts them, AddClip does not.
void Animator::ApplyPose(const AnimatorClip* clip, float time) {
    AnimatorKey pose;
    if (clip && !clip->keys.empty()) {
        const auto& keys = clip->keys;
        if (time <= keys.front().time) {
            pose = keys.front();
        } else if (time >= keys.back().time) {
            pose = keys.back();
        } else {
            // No bounds check is needed, as time is below the last key's. With keys at 0, 1 and 3
            // and time 2, i stops at 2 and f is (2 - 1) / 2 = 0.5.
            size_t i = 1;
            while (keys[i].time < time) ++i;
            const AnimatorKey& a = keys[i - 1];
            const AnimatorKey& b = keys[i];
            float span = b.time - a.time;
            float f = span > 0 ? (time - a.time) / span : 1.0f;
            pose.position = glm::mix(a.position, b.position, f);
            // Angles are mixed as plain degrees, so keys of 0 and 360 give a full turn, not a
            // standstill.
            pose.rotation = glm::mix(a.rotation, b.rotation, f);
            pose.scale = glm::mix(a.scale, b.scale, f);
        }
    }
    Transform& t = transform();
    // Each pose is built from the rest values, not the current ones, so offsets do not pile up,
    // and local changes made elsewhere are overwritten.
    t.SetLocalPosition(_restPosition + pose.position);
    t.SetLocalRotation(_restRotation * glm::quat(glm::radians(pose.rotation)));
    t.SetLocalScale(_restScale * pose.scale);
}

void Animator::Advance(float dt) {
    if (_clips.empty()) return;
    if (!_restTaken) {
        _restTaken = true;
        _restPosition = transform().LocalPosition();
        _restRotation = transform().LocalRotation();
        _restScale = transform().LocalScale();
    }
    // A state held by an integer is left as soon as the integer changes.
    if (!_heldInteger.empty() && GetInteger(_heldInteger) != _heldEquals) {
        _heldInteger.clear();
        if (const AnimatorTransition* t = Choose()) {
            Begin(t->clip, t);
        } else {
            // An empty name counts as default below, so the default clip can start within this
            // same call.
            _current.clear();
        }
    }
    bool atDefault = _current.empty() || _current == _defaultClip;
    // During any other clip a set trigger waits and is looked at again when that clip ends.
    if (atDefault) {
        if (const AnimatorTransition* t = Choose()) {
            Begin(t->clip, t);
        } else if (_current.empty() && FindClip(_defaultClip)) {
            Begin(_defaultClip, nullptr);
        }
    }
    const AnimatorClip* clip = FindClip(_current);
    if (!clip) {
        _current.clear();
        ApplyPose(nullptr, 0);
        return;
    }
    float from = _time;
    _time += std::max(dt, 0.0f);
    // Clip ends inside this step: fire what is left, then loop, chain or go back to default.
    int guard = 0;
    // With length 0.5, time 0.4 and a step of 0.3, events up to 0.5 fire and the next clip starts
    // 0.2 in. The guard caps the clip ends handled per call, so a tiny length with a long step
    // cannot stall the frame.
    while (_time >= clip->length && guard++ < 64) {
        FireEvents(*clip, from, clip->length, false);
        float over = clip->length > 0 ? _time - clip->length : 0.0f;
        // Read after the last events, whose methods may have changed the bool, and copied because
        // Begin clears _heldBy.
        std::string held = !_heldBy.empty() && GetBool(_heldBy) ? _heldBy : std::string();
        const bool heldByInteger = !_heldInteger.empty() && GetInteger(_heldInteger) == _heldEquals;
        if (heldByInteger) {
            const std::string integer = _heldInteger;
            const int equals = _heldEquals;
            Begin(_current, nullptr);
            _heldInteger = integer;
            _heldEquals = equals;
        } else if (!held.empty() || (_current == _defaultClip && !Choose())) {
            Begin(_current, nullptr);
            _heldBy = held;
        } else if (const AnimatorTransition* t = Choose()) {
            Begin(t->clip, t);
        } else if (FindClip(_defaultClip)) {
            Begin(_defaultClip, nullptr);
        } else {
            _current.clear();
            ApplyPose(nullptr, 0);
            return;
        }
        clip = FindClip(_current);
        // Begin has set the time to 0, so the overshoot is restored after it.
        _time = over;
        from = 0;
        // A clip without length would meet the loop condition again at once; it gets one pass per
        // call instead.
        if (clip->length <= 0) break;
    }
    FireEvents(*clip, from, _time, false);
    ApplyPose(clip, _time);
}

void Animator::Update() { Advance(Time::DeltaTime()); }

// Bools, integers and floats share _values, so after SetFloat("x", 0.5) GetBool("x") is true and
// GetInteger("x") is 0.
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

// Setting a trigger twice before it is consumed still starts one clip, yet logs two calls. The log
// grows until ClearCalls.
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
    // Stored as float, which is exact only up to 16777216 in magnitude; some larger integers read
    // back rounded.
    _values[std::string(name)] = static_cast<float>(value);
    _calls.push_back({AnimatorCall::Kind::SetInteger, std::string(name), static_cast<float>(value)});
}

void Animator::SetFloat(std::string_view name, float value) {
    _values[std::string(name)] = value;
    _calls.push_back({AnimatorCall::Kind::SetFloat, std::string(name), value});
}

}  // namespace Engine
