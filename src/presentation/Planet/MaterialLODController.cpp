/*
 * Compares the name of each new camera state with a configured list and tells
 * SelectionBorderMaterialController to use its far form when the name is not on it.
 */
#include "presentation/Planet/MaterialLODController.h"

#include <algorithm>

#include "engine/core/TypeReflection.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "presentation/CameraSystem/CameraController.h"
#include "presentation/CameraSystem/CameraStateHandlerComponent.h"
#include "presentation/Planet/SelectionBorderMaterialController.h"
#include "world/Planet/PlanetSystem.h"

namespace TQ::Gameplay::Planet {

ENGINE_TYPE(MaterialLODController, "TQ.Gameplay.Planet.MaterialLODController", IPlanetComponentInit);

void MaterialLODController::Reflect(Engine::TypeBuilder<MaterialLODController>& t) {
    t.Field("_materialLodLevels", &MaterialLODController::_materialLodLevels);
}

void MaterialLODController::Init(PlanetSystem& planet) {
    // Materials set beforehand win over the planet's own; with neither, state changes have no
    // effect.
    if (!_materials) planet.TryGetEntityComponent(_materials);
    SystemHandler* systems = planet.Systems();
    auto* camera = systems ? systems->GetSystemOfType<CameraSystem::CameraController>() : nullptr;
    CameraSystem::CameraStateHandlerComponent* states = nullptr;
    if (camera && camera->TryGetEntityComponent(states) && states) {
        states->OnStateChanged += [this](CameraSystem::CameraState& s) { CameraStateChanged(s.Name()); };
        // The listener hears only later changes, so the state already active is applied once by
        // hand.
        if (states->CurrentState()) CameraStateChanged(states->CurrentState()->Name());
    }
}

void MaterialLODController::CameraStateChanged(const std::string& stateName) {
    if (!_materials) return;
    // Names must match exactly, and an empty list makes every state far.
    bool near = std::find(_materialLodLevels.begin(), _materialLodLevels.end(), stateName) != _materialLodLevels.end();
    _materials->SetFar(!near);
}

}  // namespace TQ::Gameplay::Planet
