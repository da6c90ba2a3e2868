#pragma once
// Base of every scene component (script on a game object).
//
// Lifecycle, called by the runtime in scene-file order:
//   Awake()      once, when the object is first active in the hierarchy (at load, at
//                Instantiate, or at a later SetActive(true)); runs for disabled components too
//   OnEnable()   right after Awake and on every later switch-on (component enabled and
//                object active in the hierarchy)
//   Start()      once, before the component's first FixedUpdate/Update
//   FixedUpdate() per 0.02 s fixed step;  Update() per frame;  LateUpdate() after sequences
//   OnDisable()  on switch-off, and before OnDestroy
//   OnDestroy()  once, when destroyed (only for components that woke)
//   OnApplicationQuit(), OnApplicationFocus(bool), OnApplicationPause(bool)
// Queries: gameObject(), transform(), Enabled(), IsActiveAndEnabled(), GetComponent<T>().
// Sequences: StartSequence(seq[, stop]) / StopSequence(id) / StopAllSequences().
// Components are created through the type registry (scene files) or AddComponent<T>().
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/TypeRegistry.h"
#include "engine/scene/WeakRef.h"
#include "engine/scene/SequenceRunner.h"

namespace Engine {

class GameObject;
class Transform;
class Runtime;
struct RefTable;

class Component : public Object, public Tracked {
public:
    Component() = default;
    ~Component() override = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject* gameObject() const { return _gameObject; }
    Transform& transform() const;
    Runtime& runtime() const;
    const std::string& Name() const;
    bool Enabled() const { return _enabled; }
    bool IsActiveAndEnabled() const;
    bool IsStarted() const { return _started; }
    template <class T>
    T* GetComponent() const;

    void SetEnabled(bool enabled);

    SequenceId StartSequence(Sequence sequence, SequenceStop stop = SequenceStop::WhenHostDestroyed);
    bool StopSequence(SequenceId id);
    void StopAllSequences();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}

private:
    // The frame hooks: override them (publicly or not). The empty ones note that the type has
    // none, so the runtime stops calling them; they are private so that no override can call
    // them and be taken for empty.
    virtual void FixedUpdate() { NoHook(HookFixedUpdate); }
    virtual void Update() { NoHook(HookUpdate); }
    virtual void LateUpdate() { NoHook(HookLateUpdate); }

    friend class GameObject;
    friend class Runtime;
    friend class SceneFile;

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _onEnableCalled = false;  // between OnEnable and OnDisable
    bool _destroyed = false;
    size_t _slot = 0;  // index in the runtime's component list
    enum : std::uint8_t { HookFixedUpdate = 1, HookUpdate = 2, HookLateUpdate = 4 };
    std::uint8_t _noHooks = 0;  // frame hooks found empty
    static inline std::uint64_t s_noHookReports = 0;
    void NoHook(std::uint8_t hook) {
        _noHooks |= hook;
        ++s_noHookReports;
    }
    // What the component was built from, for deep copies; shared by the copies.
    std::shared_ptr<const Json> _source;
    std::shared_ptr<RefTable> _refs;
};

}  // namespace Engine

#include "engine/scene/GameObject.h"

template <class T>
T* Engine::Component::GetComponent() const {
    return _gameObject ? _gameObject->GetComponent<T>() : nullptr;
}
