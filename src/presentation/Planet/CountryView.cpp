/*
 * Presents the selected region in one of two ways, depending on the camera state: a country panel
 * in the configured state, or a pop-up that follows the region on screen in the others. A
 * selection is stored as the last country and region, and the event handlers, the panel and the
 * per-frame update all work from that pair. Clearing it ends the pop-up. Clicking the pop-up runs
 * the selection again through the country handler, which brings control back into RegionSelected.
 */
#include "presentation/Planet/CountryView.h"

#include <algorithm>

#include "engine/core/TypeReflection.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "framework/GlobalUtils/SphereObject.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "framework/UI/Base/UIService.h"
#include "gameplay/Services/Neighbours.h"
#include "gameplay/Services/NukeServices.h"
#include "presentation/CameraSystem/CameraController.h"
#include "presentation/CameraSystem/CameraStateHandlerComponent.h"
#include "presentation/Planet/OrblingHandler.h"
#include "presentation/Planet/PlanetCameraController.h"
#include "world/Countries/IRegion.h"
#include "world/Planet/CountryHandler.h"
#include "world/Planet/PlanetChunkSystem.h"
#include "world/Planet/PlanetSystem.h"
#include "world/Services/PlanetPresentationServices.h"

namespace TQ::Gameplay::Planet {

void CountryView::Init(PlanetSystem& planet) {
    _planet = &planet;
    SystemHandler* systems = planet.Systems();
    // The UI service is asked only for elements that haven't been set yet, so ones supplied
    // earlier are kept.
    if (systems && (!_countryPanel || !_countryPopUP))
        if (auto* ui = systems->GetSystemOfType<TQ::UI::UIService>()) {
            if (!_countryPanel) _countryPanel = ui->GetElementByType<Services::ICountryPanel>();
            if (!_countryPopUP) _countryPopUP = ui->GetElementByType<Services::ILastCountryPopUP>();
        }
    if (systems) {
        auto selections = SystemHandlerExtension::GetEntitiesOfType<IPlayerCountrySelection>(*systems);
        if (!selections.empty())
            selections.front()->OnPlayerCountrySelected() += [this](const std::shared_ptr<ICountry>& c) { _playerCountry = c; };
        if (auto* nuke = Services::FindNeighbour<Services::INukeController>(systems))
            nuke->OnNukeSelectionChanged() += [this](bool on) { _nukeSelection = on; };
        if (!_cameraAnimation) _cameraAnimation = Services::FindNeighbour<Services::ICameraAnimationComponent>(systems);
        if (auto* camera = systems->GetSystemOfType<CameraSystem::CameraController>()) {
            if (!_camera) _camera = camera->Camera();
            CameraSystem::CameraStateHandlerComponent* states = nullptr;
            if (camera->TryGetEntityComponent(states) && states) {
                states->OnStateChanged += [this](CameraSystem::CameraState& s) { StateChanged(s.Name()); };
                // The state that is already current raises no event, so it is passed on here;
                // otherwise the panel would stay hidden until the camera next changed state.
                if (states->CurrentState()) StateChanged(states->CurrentState()->Name());
            }
        }
    }
    if (planet.TryGetEntityComponent(_countryHandler) && _countryHandler) {
        _countryHandler->OnRegionSelected += [this](const auto& c, const auto& r, float) { RegionSelected(c, r); };
        _countryHandler->OnRegionDeselected += [this](const auto&, const auto&) { RegionDeselected(); };
    }
    planet.TryGetEntityComponent(_orblings);
    planet.TryGetEntityComponent(_chunkSystem);
    // The first handler returns to the remembered region. The second forgets it and hides the
    // pop-up, but leaves the handler's selection alone.
    if (_countryPopUP)
        _countryPopUP->SetHandlers([this] { ShowLastCountry(); },
                                   [this] {
                                       _lastCountry = nullptr;
                                       _lastRegion = nullptr;
                                       HidePopUp();
                                   });
    _popUPActive = true;
}

void CountryView::RegionSelected(const std::shared_ptr<ICountry>& country, const std::shared_ptr<IRegion>& region) {
    // A refused selection leaves the previous country, region and pop-up name untouched.
    if (!_enabled || _nukeSelection || !country || !region || !region->Explored()) return;
    ShowPanel(*country, *region);
    _lastCountry = country;
    _lastRegion = region;
    // Without an orbling handler there is no pivot, and Update then never finds the region in
    // view, so the pop-up stays hidden.
    _pivotPoint = _orblings ? _orblings->GetRegionBallTransform(region->Key()) : nullptr;
    if (_countryPopUP) _countryPopUP->SetName(country->Name());
}

void CountryView::RegionDeselected() {
    if (!_enabled) return;
    if (_countryPanel) _countryPanel->SetShown(false);
    // With the pair cleared Update returns early and can no longer hide the pop-up itself, which
    // is why HidePopUp follows.
    _lastCountry = nullptr;
    _lastRegion = nullptr;
    HidePopUp();
}

// The panel and the pop-up exclude each other by state: the one named in _activeCountryViewLOD
// belongs to the panel, any other allows the pop-up.
void CountryView::StateChanged(const std::string& band) {
    _popUPActive = band != _activeCountryViewLOD;
    _lastState = band;
    if (_lastCountry && _lastRegion) ShowPanel(*_lastCountry, *_lastRegion);
}

// A region without a name takes its country's. The capital symbol and a space go in front only for
// the player's own country, compared by object identity, so another country's capital is shown
// plain.
std::string CountryView::Title(const ICountry& country, const IRegion& region) const {
    std::string title = region.Name().empty() ? country.Name() : region.Name();
    bool capital = _playerCountry && _playerCountry.get() == &country && country.Capital().get() == &region;
    return capital ? _capitalSymbol + " " + title : title;
}

void CountryView::ShowPanel(const ICountry& country, const IRegion& region) {
    if (!_countryPanel) return;
    // The test for an empty state keeps the panel hidden before any camera state is known, even if
    // the configured name is empty too. The texts are set regardless, so they are ready when it
    // appears.
    _countryPanel->SetShown(!_lastState.empty() && _lastState == _activeCountryViewLOD);
    _countryPanel->SetCountryInfo(Title(country, region), country.Name());
}

void CountryView::HidePopUp() {
    // Resetting the flag together with the element lets Update notice the next change to shown.
    _popUPShown = false;
    if (_countryPopUP) _countryPopUP->SetVisible(false);
}

void CountryView::ShowLastCountry() {
    if (!_lastCountry || !_lastRegion || !_countryHandler) return;
    // Local copies are needed because RegionDeselected listens to the handler and clears both
    // members. Reading them after Deselect could dereference null.
    auto country = _lastCountry;
    auto region = _lastRegion;
    PlanetCameraController* flights = nullptr;
    // The flag has to be set before the reselection below, so that it is already in place when the
    // selection events run.
    if (_planet && _planet->TryGetEntityComponent(flights) && flights) flights->SetSkipOffset(true);
    _countryHandler->Deselect();
    _countryHandler->SelectCountryAndRegion(country->Key(), region->Key());
    if (_cameraAnimation) _cameraAnimation->Zoom(_viewZoom, {}, 0.0f);
}

void CountryView::Update(float, PlanetSystem&) {
    if (!_lastCountry || !_lastRegion || !_countryPopUP) return;
    bool inView = false;
    if (_pivotPoint && _chunkSystem) {
        // The child object stands for the pivot when there is one, otherwise the pivot's own
        // object does. The chunk lists are searched for exactly this object.
        Engine::GameObject* part = _pivotPoint->ChildObject.Get();
        if (!part) part = _pivotPoint->gameObject();
        for (auto* chunk : _chunkSystem->ActiveChunks())
            if (std::find(chunk->ChunkObjects.begin(), chunk->ChunkObjects.end(), part) != chunk->ChunkObjects.end()) {
                inView = true;
                break;
            }
    }
    bool shown = _popUPActive && inView;
    // Visibility is passed on only when it changes, while the position below is refreshed on each
    // update as long as the pop-up is shown.
    if (shown != _popUPShown) {
        _popUPShown = shown;
        _countryPopUP->SetVisible(shown);
    }
    if (shown && _camera) {
        // The pivot can't be null here, because shown requires inView, and that is set only when a
        // pivot exists.
        glm::vec3 p = _camera->WorldToScreenPoint(_pivotPoint->transform().Position());
        _countryPopUP->SetScreenPosition(glm::vec2(p.x, p.y));
    }
}

void CountryView::Reflect(Engine::TypeBuilder<CountryView>& t) {
    // The state name and the zoom are data, so which camera state opens the panel is decided by
    // the loaded values and not by this code.
    t.Field("_enabled", &CountryView::_enabled)
        .Field("_capitalSymbol", &CountryView::_capitalSymbol)
        .Field("_viewZoom", &CountryView::_viewZoom)
        .Field("_activeCountryViewLOD", &CountryView::_activeCountryViewLOD);
}

}  // namespace TQ::Gameplay::Planet

ENGINE_TYPE(TQ::Gameplay::Planet::CountryView, "TQ.Gameplay.Planet.CountryView", TQ::Gameplay::Planet::IPlanetComponentInit,
            TQ::Gameplay::Planet::IPlanetComponentUpdate);
