/*
 * Follows a press from touch area to classified release. Awake hooks PointerDown and PointerUp to
 * the areas' triggers, Update records the highest touch count while the press lasts, and PointerUp
 * combines that count with the distance moved. The static key and axis queries go through
 * Instance() to honour the same lock.
 */
#include "framework/InputSystem/InputSystem.h"

#include <glm/geometric.hpp>

#include <algorithm>

#include "engine/core/TypeReflection.h"
#include "engine/input/Input.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/EventTrigger.h"

InputSystem* InputSystem::Instance() {
    if (auto* known = _instance.Get()) return known;
    auto* runtime = Engine::Runtime::Current();
    InputSystem* found = runtime ? runtime->FindObjectOfType<InputSystem>() : nullptr;
    // A failed search stores null, so the next call searches again.
    _instance = found;
    return found;
}

// Ends the press without invoking OnPointerUp, so listeners get no end event from here.
void InputSystem::SetLock(bool value) {
    _lock = value;
    _pointerDown = false;
}

int InputSystem::TouchCount() const { return Engine::Input::TouchCount(); }

// Without an instance in the scene nothing is locked.
bool InputSystem::GetKey(Engine::KeyCode key) {
    InputSystem* instance = Instance();
    return instance && instance->_lock ? false : Engine::Input::GetKey(key);
}

float InputSystem::GetAxis(std::string_view axisName) {
    InputSystem* instance = Instance();
    return instance && instance->_lock ? 0.0f : Engine::Input::GetAxis(axisName);
}

void InputSystem::PointerDown(const Engine::PointerEventData& e) {
    if (_lock) return;
    // A second finger landing arrives with a count of 2 and must not clear the mark of a running
    // gesture.
    if (TouchCount() <= 1) _multiGesture = false;
    _pointerDown = true;
    _startPoint = e.position;
    OnPointerDown.Invoke();
}

void InputSystem::PointerUp(const Engine::PointerEventData& e) {
    if (_lock) return;
    _pointerDown = false;
    float distance = glm::distance(_startPoint, e.position);
    // After the first finger lifts, Update resets _touches to 0; this flag still makes the second
    // finger's release Multi.
    if (_touches >= 2) _multiGesture = true;
    // Multi outranks distance. With the default of 20, a move of exactly 20 is still Direct and 25
    // is a Drag.
    InputType type = _multiGesture ? InputType::Multi : distance <= _touchDelta ? InputType::Direct : InputType::Drag;
    OnPointerUp.Invoke(type);
}

void InputSystem::Awake() {
    // The callbacks sit on other objects' triggers and may outlive this component, so they hold a
    // weak link and do nothing once it is gone.
    Engine::WeakRef<InputSystem> self(this);
    for (const auto& area : _controlTriggers) {
        Engine::GameObject* object = area.Get();
        if (!object) continue;
        auto* trigger = object->GetComponent<Engine::EventTrigger>();
        if (!trigger) trigger = object->AddComponent<Engine::EventTrigger>();
        trigger->Add(Engine::TriggerType::PointerDown).callback += [self](const Engine::PointerEventData& e) {
            if (auto* me = self.Get()) me->PointerDown(e);
        };
        trigger->Add(Engine::TriggerType::PointerUp).callback += [self](const Engine::PointerEventData& e) {
            if (auto* me = self.Get()) me->PointerUp(e);
        };
    }
}

void InputSystem::Update() {
    if (_lock) return;
    // Keeps the peak, so a finger lifted early still counts until the press ends.
    _touches = _pointerDown ? std::max(_touches, TouchCount()) : 0;
}

void InputSystem::Reflect(Engine::TypeBuilder<InputSystem>& t) {
    t.Field("_controlTriggers", &InputSystem::_controlTriggers).Field("_touchDelta", &InputSystem::_touchDelta);
}

ENGINE_TYPE(InputSystem, "InputSystem", Engine::Component);
