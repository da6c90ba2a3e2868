/*
 * Keeps the bands sorted by upper bound, looks up the one for the current zoom at each step, and
 * raises an event when the band differs from the previous step's. The current and last bands are
 * raw pointers into sets owned by _states.
 */
#include "presentation/CameraSystem/CameraStateHandlerComponent.h"

#include <algorithm>
#include <stdexcept>

#include "engine/assets/Assets.h"
#include "engine/core/TypeReflection.h"
#include "presentation/CameraSystem/CameraController.h"
#include "presentation/CameraSystem/CameraMovementComponent.h"

namespace TQ::Gameplay::CameraSystem {

std::vector<std::shared_ptr<CameraState>> CameraStateHandlerComponent::LoadStates() {
    std::vector<std::shared_ptr<CameraState>> states;
    for (const std::string& path : Engine::Assets::List(CameraState::Folder)) {
        auto state = Engine::Assets::Load<CameraState>(path);
        if (!state) continue;
        // The asset's file name is the band's name.
        std::string name = path.substr(path.find_last_of('/') + 1);
        // Only a trailing extension is cut: "CameraStates/Near.json" becomes "Near".
        if (auto dot = name.rfind(".json"); dot != std::string::npos && dot + 5 == name.size()) name.resize(dot);
        state->SetName(name);
        states.push_back(state);
    }
    // GetState takes the first match, so it relies on ascending order. Bands with equal values
    // keep their listing order.
    std::stable_sort(states.begin(), states.end(), [](const auto& a, const auto& b) { return a->ZoomValue() < b->ZoomValue(); });
    return states;
}

CameraState* CameraStateHandlerComponent::GetState(float zoom) const {
    if (_states.empty()) throw std::out_of_range("No camera states in \"CameraStates\"");
    // The bound itself belongs to the next band: with 0.3, 0.7 and 1, zoom 0.3 gives the 0.7 band.
    // Zoom 1 matches none and falls to the last.
    for (const auto& s : _states)
        if (s->ZoomValue() > zoom) return s.get();
    return _states.back().get();
}

void CameraStateHandlerComponent::SetStates(std::vector<std::shared_ptr<CameraState>> states) {
    std::stable_sort(states.begin(), states.end(), [](const auto& a, const auto& b) { return a->ZoomValue() < b->ZoomValue(); });
    _states = std::move(states);
    // Makes Init keep these bands instead of loading the folder, even if the list is empty, in
    // which case GetState throws.
    _statesGiven = true;
}

void CameraStateHandlerComponent::Init(CameraController& cameraSystem) {
    cameraSystem.TryGetEntityComponent(_movementComponent);
    if (!_statesGiven) _states = LoadStates();
    // Setting both keeps the first Step from announcing the starting band again if the zoom is
    // still in it.
    _currentState = _lastState = GetState(_movementComponent ? _movementComponent->Zoom() : 0.0f);
    OnStateChanged.Invoke(*_currentState);
}

void CameraStateHandlerComponent::Step(float, CameraController&) {
    _currentState = GetState(_movementComponent ? _movementComponent->Zoom() : 0.0f);
    // The current band is already set here, so CurrentState agrees with the event's argument
    // inside a handler.
    if (_currentState != _lastState) OnStateChanged.Invoke(*_currentState);
    _lastState = _currentState;
}

}  // namespace TQ::Gameplay::CameraSystem

using namespace TQ::Gameplay::CameraSystem;
ENGINE_TYPE(CameraStateHandlerComponent, "TQ.Gameplay.CameraSystem.CameraStateHandlerComponent", ICameraComponentInit, ICameraComponentUpdate);
