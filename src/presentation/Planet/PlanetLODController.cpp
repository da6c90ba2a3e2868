/*
 * Maps camera state names to mesh detail levels and pushes them to the planet mesh and the
 * borders. Init collects the mesh holders before it hooks the camera, because the current state is
 * applied at once and reaches just the holders known by then. Later changes come in through
 * CameraStateChanged.
 */
#include "presentation/Planet/PlanetLODController.h"

#include "engine/core/TypeReflection.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "presentation/CameraSystem/CameraController.h"
#include "presentation/CameraSystem/CameraStateHandlerComponent.h"
#include "world/Planet/MeshImporterComponent.h"
#include "world/Planet/PlanetSystem.h"

namespace TQ::Gameplay::Planet {

ENGINE_TYPE(PlanetLODController, "TQ.Gameplay.Planet.PlanetLODController", IPlanetComponentInit);

void PlanetLODController::Reflect(Engine::TypeBuilder<PlanetLODController>& t) {
    t.Field("_lodLevels", &PlanetLODController::_lodLevels);
}

void PlanetLODController::Init(PlanetSystem& planet) {
    MeshImporterComponent* loader = nullptr;
    _mainMesh = planet.TryGetEntityComponent(loader) && loader ? loader->PlanetMeshFilter() : nullptr;
    _borderMeshFilters.clear();
    for (auto* border : planet.CountryBorders)
        if (auto* levels = dynamic_cast<IMeshLevels*>(border)) _borderMeshFilters.push_back(levels);
    SystemHandler* systems = planet.Systems();
    auto* camera = systems ? systems->GetSystemOfType<CameraSystem::CameraController>() : nullptr;
    CameraSystem::CameraStateHandlerComponent* states = nullptr;
    if (camera && camera->TryGetEntityComponent(states) && states) {
        states->OnStateChanged += [this](CameraSystem::CameraState& s) { CameraStateChanged(s.Name()); };
        if (states->CurrentState()) CameraStateChanged(states->CurrentState()->Name());
    }
}

// The loop runs to the end, so for the list Far, Mid, Far the name Far gives 2, not 0.
int PlanetLODController::LevelOf(const std::string& stateName) const {
    int level = 0;
    for (size_t i = 0; i < _lodLevels.size(); ++i)
        if (_lodLevels[i] == stateName) level = int(i);
    return level;
}

void PlanetLODController::Show(IMeshLevels* holder, int level) {
    if (!holder || holder->Meshes().empty()) return;
    int last = int(holder->Meshes().size()) - 1;
    // With three meshes last is 2, so level 4 shows mesh 2 instead of passing Switch an index
    // outside its range.
    holder->Switch(level > last ? last : level);
}

void PlanetLODController::CameraStateChanged(const std::string& stateName) {
    int level = LevelOf(stateName);
    // _currentLevel starts at -1, which LevelOf can't return, so the first state gets through;
    // after that, states sharing a level cause no switch.
    if (level == _currentLevel) return;
    _currentLevel = level;
    Show(_mainMesh, level);
    for (auto* border : _borderMeshFilters) Show(border, level);
}

}  // namespace TQ::Gameplay::Planet
