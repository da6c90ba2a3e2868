/*
 * Adjusts the strips that OutlineHandler builds without creating any itself. Init takes pointers
 * to the handler's live strip maps, so rebuilt strips are seen without asking again. Update then
 * follows the field of view and the handler's revision, while the camera state and filter events
 * switch strips on or off and recolour them. The handler's Init must run before this one, because
 * the "Outlines" object and the region strips it reads are made there.
 */
#include "presentation/Planet/OutlineView.h"

#include <algorithm>
#include <set>

#include "engine/core/TypeReflection.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "presentation/CameraSystem/CameraController.h"
#include "presentation/CameraSystem/CameraStateHandlerComponent.h"
#include "world/Planet/PlanetSystem.h"

namespace TQ::Gameplay::Planet {

ENGINE_TYPE(OutlineView, "TQ.Gameplay.Planet.OutlineView", IPlanetComponentInit, IPlanetComponentUpdate);

void OutlineView::Reflect(Engine::TypeBuilder<OutlineView>& t) {
    t.Field("_hasFilteredOutline", &OutlineView::_hasFilteredOutline)
        .Field("_countryLODLevels", &OutlineView::_countryLODLevels)
        .Field("_regionLODLevels", &OutlineView::_regionLODLevels)
        .Field("_countryWidth", &OutlineView::_countryWidth)
        .Field("_regionWidth", &OutlineView::_regionWidth)
        .Field("_fovMultiplier", &OutlineView::_fovMultiplier)
        .Field("_scaleMultiplier", &OutlineView::_scaleMultiplier);
}

void OutlineView::Init(PlanetSystem& planet) {
    _systems = planet.Systems();
    _outlineParent = planet.gameObject()->FindChild("Outlines");
    OutlineHandler* handler = nullptr;
    if (planet.TryGetEntityComponent(handler) && handler) {
        _handler = handler;
        _regionOutlines = &handler->RegionOutlines();
        _countryOutlines = &handler->CountryOutlines();
        _authoredColors.clear();
        // Remembers the colours before a filter can paint over them. The handler makes region
        // strips only in its Init, so one pass is enough.
        for (const auto& [key, strip] : *_regionOutlines)
            if (auto* line = strip.Get()) _authoredColors[key] = line->StartColor();
    }
    auto* camera = _systems ? _systems->GetSystemOfType<CameraSystem::CameraController>() : nullptr;
    // A camera set beforehand takes precedence over the one from the camera system.
    if (camera && !_camera) _camera = camera->Camera();
    CameraSystem::CameraStateHandlerComponent* states = nullptr;
    if (camera && camera->TryGetEntityComponent(states) && states) {
        states->OnStateChanged += [this](CameraSystem::CameraState& s) { CameraStateChanged(s.Name()); };
        // The event reports changes only, so the state already in force is applied by hand.
        if (states->CurrentState()) CameraStateChanged(states->CurrentState()->Name());
    }
    if (_hasFilteredOutline)
        if (auto* filters = SelectionFilter::Of(planet))
            filters->OnFiltersChanged += [this](const SelectionFilter::FilterList& f) { FiltersChanged(f); };
}

void OutlineView::Update(float, PlanetSystem&) {
    if (!_camera) return;
    float fov = _camera->FieldOfView();
    const std::uint64_t revision = _handler ? _handler->Revision() : 0;
    // The revision matters even with a steady camera: CreateLine gives new strips a width of 1,
    // which stays until they are sized here. The initial size of -1 lets the first update through.
    if (fov == _sizedFov && revision == _sizedRevision) return;
    _sizedFov = fov;
    _sizedRevision = revision;
    auto widen = [](const OutlineHandler::StripMap* strips, float width) {
        if (!strips) return;
        for (const auto& [key, strip] : *strips)
            if (auto* line = strip.Get()) line->SetWidth(width);
    };
    // With the default values and a field of view of 40, region strips become 0.008 wide and
    // country strips 0.02.
    widen(_regionOutlines, _regionWidth * fov * _fovMultiplier);
    widen(_countryOutlines, _countryWidth * fov * _fovMultiplier);
    // A scale just above 1 lifts the strips off the surface, a little more as the view widens: 40
    // gives 1.00055 by default.
    if (auto* parent = _outlineParent.Get()) parent->transform().SetLocalScale(glm::vec3(fov * _scaleMultiplier + 1.00015f));
}

// The name must equal a listed level exactly. An empty list hides that kind of strip in every
// state.
void OutlineView::CameraStateChanged(const std::string& stateName) {
    auto show = [&](const OutlineHandler::StripMap* strips, const std::vector<std::string>& levels) {
        if (!strips) return;
        bool on = std::find(levels.begin(), levels.end(), stateName) != levels.end();
        for (const auto& [key, strip] : *strips)
            if (auto* line = strip.Get()) line->gameObject()->SetActive(on);
    };
    show(_regionOutlines, _regionLODLevels);
    show(_countryOutlines, _countryLODLevels);
}

// Works from the union of all filters, so a region stays red while at least one lists it, and an
// empty filter list restores the colours.
void OutlineView::FiltersChanged(const SelectionFilter::FilterList& filters) {
    if (!_hasFilteredOutline || !_regionOutlines) return;
    std::set<std::string> listed;
    for (const auto& filter : filters) {
        if (!filter) continue;
        auto regions = filter->GetRegions(_systems);
        if (!regions) continue;
        listed.insert(regions->begin(), regions->end());
    }
    // Red while a filter lists the region, else the strip's own colour and opacity.
    for (const auto& [key, strip] : *_regionOutlines) {
        auto* line = strip.Get();
        if (!line) continue;
        auto authored = _authoredColors.find(key);
        // A strip with no remembered colour keeps the one it shows.
        glm::vec4 own = authored != _authoredColors.end() ? authored->second : line->StartColor();
        glm::vec4 c = listed.count(key) ? glm::vec4(1, 0, 0, 1) : own;
        line->SetColors(c, c);
    }
}

}  // namespace TQ::Gameplay::Planet
