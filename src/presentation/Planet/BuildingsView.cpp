/*
 * Decides which building objects are active by combining three inputs: the current camera state
 * name, the enabled flag and each building's level. Camera, region and shop events update the
 * stored inputs, and each then runs the same full pass in SetActive, so no event has to know what
 * the others did. SetActiveRegionBuidlings bypasses those inputs for a single region.
 */
#include "presentation/Planet/BuildingsView.h"

#include <algorithm>

#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "gameplay/Services/Neighbours.h"
#include "gameplay/Services/SkinServices.h"
#include "presentation/CameraSystem/CameraController.h"
#include "presentation/CameraSystem/CameraStateHandlerComponent.h"
#include "world/Planet/BuildingsHandler.h"
#include "world/Planet/CountryHandler.h"
#include "world/Planet/PlanetSystem.h"

namespace TQ::Gameplay::Planet {

ENGINE_TYPE(BuildingsView, "TQ.Gameplay.Planet.BuildingsView", IPlanetComponentInit);

void BuildingsView::Reflect(Engine::TypeBuilder<BuildingsView>& t) {
    t.Field("_enabled", &BuildingsView::_enabled).Field("_viewLodLevels", &BuildingsView::_viewLodLevels);
}

void BuildingsView::Init(PlanetSystem& planet) {
    // Both are reset before the lookups, so a state name from an earlier planet can't decide what
    // is shown on this one.
    _buildings = nullptr;
    _lastState.reset();
    planet.TryGetEntityComponent(_buildings);
    if (_buildings)
        // A building made later takes the band of its making.
        _buildings->OnRegionObjectGenerated() += [this](const std::string&, Engine::GameObject*) { SetActive(_lastState); };
    CountryHandler* handler = nullptr;
    if (planet.TryGetEntityComponent(handler) && handler)
        handler->OnRegionStatusChanged += [this](auto, auto) { RegionChanged(); };
    SystemHandler* systems = planet.Systems();
    // The skin shop hides every building while it is open.
    if (auto* shop = Services::FindNeighbour<Services::ISkinShop>(systems))
        shop->OnShopActive() += [this](bool open) { SetEnabled(!open); };
    auto* camera = systems ? systems->GetSystemOfType<CameraSystem::CameraController>() : nullptr;
    CameraSystem::CameraStateHandlerComponent* states = nullptr;
    if (camera && camera->TryGetEntityComponent(states) && states) {
        states->OnStateChanged += [this](CameraSystem::CameraState& s) { CameraStateChanged(s.Name()); };
        // The event reports only later changes, so the state already current is applied by hand.
        // Without this the buildings would keep their activity until the camera next changed
        // state.
        if (states->CurrentState()) CameraStateChanged(states->CurrentState()->Name());
    }
}

void BuildingsView::CameraStateChanged(const std::string& stateName) {
    _lastState = stateName;
    SetActive(_lastState);
}

// Before any state name is known only the flag is stored; it takes effect with the first
// CameraStateChanged.
void BuildingsView::SetEnabled(bool enabled) {
    _enabled = enabled;
    SetActive(_lastState);
}

void BuildingsView::RegionChanged() { SetActive(_lastState); }

void BuildingsView::SetActive(const std::optional<std::string>& stateName) {
    if (!stateName || !_buildings) return;
    // An empty level list matches no state name, so every building object is then hidden.
    bool shown = std::find(_viewLodLevels.begin(), _viewLodLevels.end(), *stateName) != _viewLodLevels.end();
    for (const auto& [key, entries] : _buildings->Buildings())
        for (const auto& entry : entries)
            if (entry.Object)
                entry.Object->gameObject()->SetActive(_enabled && shown && entry.Building && entry.Building->Level() > 0);
}

// This ignores the enabled flag, the zoom and the building level, and it isn't remembered: the
// next pass of SetActive, for instance on a camera state change, overwrites it.
void BuildingsView::SetActiveRegionBuidlings(const std::string& regionKey, bool active) {
    if (!_buildings) return;
    const auto& all = _buildings->Buildings();
    auto it = all.find(regionKey);
    if (it == all.end()) return;
    for (const auto& entry : it->second)
        if (entry.Object) entry.Object->gameObject()->SetActive(active);
}

}  // namespace TQ::Gameplay::Planet
