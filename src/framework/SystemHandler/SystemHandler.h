#pragma once
// The game scene's boot and system registry. When it wakes up it initialises every system
// component of every listed object whose own active flag is on, in list order and, within
// an object, in component order, then raises OnInitialized. With frame skipping the boot
// waits one frame after each system.
#include <optional>
#include <typeindex>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/sequences/Sequence.h"
#include "framework/EventSystem/EventManager.h"
#include "framework/SystemHandler/ISystem.h"
#include "framework/SystemHandler/SystemShell.h"

class SystemHandler : public Engine::Component {
public:
    // The first T on the listed objects, in list and component order; null when none.
    // Whether an object is switched on does not matter.
    template <class T>
    T* GetSystemOfType();
    template <class T>
    std::vector<T*> GetSystemsOfType() const;
    // The first ISystem of each entry's object (null for an object without one).
    std::vector<ISystem*> Systems() const;
    int SystemsCount() const;
    // Null when the scene data gives no list.
    const std::vector<SystemShell>* SystemList() const { return _systems ? &*_systems : nullptr; }
    bool HasFrameSkip() const { return _hasFrameSkip; }
    bool IsInitialized() const { return _initialized; }
    // The scene's typed world events.
    TQ::Gameplay::EventSystem::EventManager& Events() { return _events; }
    // The switch of every TickableEntity of the scene's hosts at once.
    bool TickablesActive() const { return _tickablesActive; }

    void SetFrameSkip(bool on) { _hasFrameSkip = on; }
    void SetTickablesActive(bool on) { _tickablesActive = on; }

    // List maintenance for authoring; the running game does not call these.
    void FindSystems();
    void AddSystem(Engine::GameObject* object);
    void CheckSystems();

    void Awake() override;

    static void Reflect(Engine::TypeBuilder<SystemHandler>& t);

    Engine::Event<SystemHandler&> OnInitialized;

private:
    Engine::Sequence Boot();
    static std::string TextOf(const Engine::GameObject& object);

    bool _hasFrameSkip = false;
    std::optional<std::vector<SystemShell>> _systems;
    int _lastSystemsCount = 0;
    std::vector<SystemShell> _awakeInitSystems;
    // The last answer of GetSystemOfType, with the type it answered.
    Engine::WeakRef<Engine::Component> _lastFoundSystem;
    std::type_index _lastFoundType = typeid(void);
    bool _initialized = false;
    TQ::Gameplay::EventSystem::EventManager _events;
    bool _tickablesActive = true;
};

template <class T>
T* SystemHandler::GetSystemOfType() {
    if (_lastFoundType == typeid(T))
        if (auto* cached = dynamic_cast<T*>(_lastFoundSystem.Get())) return cached;
    if (!_systems) return nullptr;
    for (const auto& shell : *_systems) {
        Engine::GameObject* object = shell.ObjectHandler();
        if (!object) continue;
        if (auto* found = object->GetComponent<T>()) {
            if (auto* component = dynamic_cast<Engine::Component*>(found)) {
                _lastFoundSystem = component;
                _lastFoundType = typeid(T);
            }
            return found;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> SystemHandler::GetSystemsOfType() const {
    std::vector<T*> out;
    if (!_systems) return out;
    for (const auto& shell : *_systems)
        if (Engine::GameObject* object = shell.ObjectHandler())
            for (T* t : object->GetComponents<T>()) out.push_back(t);
    return out;
}
