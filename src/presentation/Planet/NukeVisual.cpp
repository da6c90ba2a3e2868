/*
 * Runs strike targeting: when the pointer is released, the region under a crosshair near the
 * screen centre is selected through the country handler, whose event comes back to RegionSelected,
 * which stores the pick and updates label and panel. A release that finds no new region starts a
 * countdown in Update that flies back to the last pick. Approval ends targeting and starts the
 * cutscene, and CutsceneFinished restores the normal view. The flags _nukeMode, _isTweak and
 * _inCutscene decide which of these steps may run.
 */
#include "presentation/Planet/NukeVisual.h"

#include <glm/geometric.hpp>

#include <any>

#include "engine/anim/Animator.h"
#include "engine/core/TypeReflection.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/WorldText.h"
#include "engine/scene/Transform.h"
#include "engine/ui/ITextLabel.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/GlobalUtils/SphereObject.h"
#include "framework/InputSystem/InputSystem.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "framework/UI/Base/UIService.h"
#include "gameplay/Controllers/NukeController.h"
#include "gameplay/Controllers/PlayerCountryHandler.h"
#include "gameplay/Services/Neighbours.h"
#include "gameplay/Services/NukeServices.h"
#include "gameplay/Services/PresentationServices.h"
#include "gameplay/Services/ScreensServices.h"
#include "presentation/CameraSystem/CameraController.h"
#include "presentation/CameraSystem/CameraRaycastComponent.h"
#include "presentation/Planet/CountryBorderGroup.h"
#include "presentation/Planet/OrblingView.h"
#include "world/Countries/ICountry.h"
#include "world/Countries/IRegion.h"
#include "world/Planet/CountryHandler.h"
#include "world/Planet/PlanetSystem.h"

namespace TQ::Gameplay::Planet {

ENGINE_TYPE(NukeVisual, "TQ.Gameplay.Planet.NukeVisual", IPlanetComponentInit, IPlanetComponentUpdate, IPlanetComponentDisable);

NukeVisual::~NukeVisual() { *_alive = false; }

// The planet and input listeners are attached even without a system handler; everything after the
// early return needs one.
void NukeVisual::Init(PlanetSystem& planet) {
    SystemHandler* systems = planet.Systems();
    _planetTransform = &planet.transform();
    // Only a WorldText has a scene object to hide, so a label of another kind is left as it is.
    if (auto* world = dynamic_cast<Engine::WorldText*>(_countryText.Get())) world->gameObject()->SetActive(false);
    planet.TryGetEntityComponent(_countryHandler);
    planet.TryGetEntityComponent(_orblingView);
    if (_countryHandler) {
        _countryHandler->OnRegionSelected += [this](const CountryPtr& c, const RegionPtr& r, float) { RegionSelected(c, r); };
        _countryHandler->OnRegionDeselected += [this](const CountryPtr&, const RegionPtr&) { RegionDeselected(); };
    }
    // The input system and the gameplay host may outlive the planet.
    std::weak_ptr<bool> alive = _alive;
    // False both while the destructor runs, when the flag is already lowered, and later, when it
    // can no longer be locked.
    auto here = [alive] {
        auto a = alive.lock();
        return a && *a;
    };
    if (InputSystem* input = InputSystem::Instance()) {
        input->OnPointerDown += [this, here] {
            if (here()) PointerDown();
        };
        input->OnPointerUp += [this, here](InputType) {
            if (here()) PointerUp();
        };
    }
    if (!systems) return;
    if (!_nukePanel)
        if (auto* ui = systems->GetSystemOfType<TQ::UI::UIService>()) _nukePanel = ui->GetElementByType<Services::INukePanel>();
    auto players = SystemHandlerExtension::GetEntitiesOfType<Controllers::PlayerCountryHandler>(*systems);
    if (!players.empty())
        players.front()->OnPlayerCountrySelected() += [this, here](const CountryPtr& c) {
            // Only the key is kept, and it is empty while no player country is chosen;
            // RegionSelected compares against it.
            if (here()) _playerCountry = c ? c->Key() : "";
        };
    _nukeController = Services::FindNeighbour<Services::INukeController>(systems);
    if (_nukeController)
        _nukeController->OnNukeSelectionChanged().Add([this, here](bool on) {
            if (here() && !_selectionMuted) NukeSelectionChanged(on);
        });
    auto strikes = SystemHandlerExtension::GetEntitiesOfType<Controllers::NukeController>(*systems);
    if (!strikes.empty())
        strikes.front()->OnNukeApproved += [this, here](const CountryPtr& c, const RegionPtr& r) {
            if (here()) NukeApproved(c, r);
        };
    // Has to be set before Resolve, which returns at once without it.
    _systems = systems;
    Resolve();
}

// Fills only pointers that are still null, so it can be called before each use without replacing
// what was found.
void NukeVisual::Resolve() {
    // The camera rig may start after the planet: what is missing is looked up again on use.
    if (!_systems) return;
    if (!_cutsceneSystem) _cutsceneSystem = Services::FindNeighbour<Services::ICutsceneSystem>(_systems);
    if (!_cameraAnimation) _cameraAnimation = Services::FindNeighbour<Services::ICameraAnimationComponent>(_systems);
    if (!_cameraView) _cameraView = Services::FindNeighbour<Services::ICameraViewComponent>(_systems);
    if (!_planetCamera) _planetCamera = Services::FindNeighbour<Services::IPlanetCameraController>(_systems);
    // The concrete type is needed for GetRegionBallTransform; any other implementation leaves the
    // pointer null, and the cutscene then gets a null target.
    if (!_orblingHandler)
        _orblingHandler = dynamic_cast<OrblingHandler*>(Services::FindNeighbour<Services::IOrblingHandler>(_systems));
    if (!_cameraRaycast)
        if (auto* rig = _systems->GetSystemOfType<CameraSystem::CameraController>()) rig->TryGetEntityComponent(_cameraRaycast);
}

void NukeVisual::Disable(PlanetSystem&) {
    // The strike controller may be gone already at teardown: the listener stays and is muted.
    _selectionMuted = true;
}

// The offset is meant for a height of 1920 and scales with height alone, on x too. On a 1080 x
// 2400 screen k is 1.25, so an offset of (0,-100,0) gives (540,1075,0).
glm::vec3 NukeVisual::CrosshairPoint(float screenWidth, float screenHeight) const {
    const float k = screenHeight / 1920.0f;
    return {screenWidth / 2.0f + _offset.x * k, screenHeight / 2.0f + _offset.y * k, _offset.z * k};
}

// A label attached late receives the text SetLabel stored earlier.
void NukeVisual::SetCountryText(Engine::ITextLabel* label) {
    _countryText = label;
    if (label) label->SetText(_labelText);
}

// The launcher and the world label appear together, while the ortho buttons show exactly when they
// don't.
void NukeVisual::ShowLauncher(bool on) {
    if (auto* launcher = _nukeCaseObject.Get()) launcher->SetActive(on);
    if (auto* world = dynamic_cast<Engine::WorldText*>(_countryText.Get())) {
        world->gameObject()->SetActive(on);
        if (on) PlaceLabel();
    }
    for (auto& button : _orthoButtons)
        if (auto* b = button.Get()) b->SetActive(!on);
}

// Ignored during the cutscene, so a selection change arriving then cannot disturb the launcher or
// the buttons.
void NukeVisual::NukeSelectionChanged(bool on) {
    if (_inCutscene) return;
    Resolve();
    _nukeMode = on;
    ShowLauncher(on);
    if (!on) return;
    if (_cameraView) _cameraView->SetOrthographic(false);
    // Treated like a lifted finger, so the region under the crosshair is picked as targeting
    // opens. It relies on _nukeMode being set above.
    PointerUp();
}

// A new touch cancels a pending return, so the camera isn't pulled back while the player is still
// dragging.
void NukeVisual::PointerDown() {
    if (_nukeMode) _isTweak = false;
}

// Either selects a new region at once or starts the countdown, which happens both when no region
// is hit and when the crosshair still rests on the last pick.
void NukeVisual::PointerUp() {
    if (!_nukeMode) return;
    const glm::vec2 screen = Engine::Input::ScreenSize();
    const glm::vec3 point = CrosshairPoint(screen.x, screen.y);
    CountryBorderGroup* border = nullptr;
    Resolve();
    if (_cameraRaycast) border = _cameraRaycast->GetObjectByScreenPoint<CountryBorderGroup>(glm::vec2(point), true).second;
    RegionPtr region = border && _countryHandler ? _countryHandler->GetRegionByKey(border->REGION_KEY) : nullptr;
    if (region && region != _lastSelectedRegion) {
        auto country = _countryHandler->GetCountryByRegion(region);
        // Set ahead of the selection so that it already applies when the selection's listeners
        // run.
        if (_planetCamera) _planetCamera->SetSkipOffset(true);
        // A region without an owner falls back on the country key stored in its border.
        _countryHandler->SelectCountryAndRegion(country ? country->Key() : border->COUNTRY_KEY, region->Key());
        if (_cameraAnimation) _cameraAnimation->Zoom(_targetZoom, nullptr, 0.0f);
        _isTweak = false;
        return;
    }
    _isTweak = true;
    _tweakingTime = TweakTime;
}

// Lifts the region's middle outwards in planet space, then shifts it along the camera's up axis in
// world space, so the second shift is upward on screen however the planet is turned. A middle of
// (0,0,5) with _labelHeight 0.5 becomes (0,0,5.5) before the transform.
glm::vec3 NukeVisual::LabelPoint() const {
    if (!_lastSelectedRegion) return glm::vec3(0.0f);
    const glm::vec3 middle = _lastSelectedRegion->MiddlePosition();
    const float length = glm::length(middle);
    glm::vec3 local = middle;
    // A middle at the very centre has no outward direction, and dividing by its length would give
    // NaN.
    if (length > 0.0f) local += middle / length * _labelHeight;
    glm::vec3 point = _planetTransform ? _planetTransform->TransformPoint(local) : local;
    Engine::Camera* camera = _cameraRaycast ? _cameraRaycast->ActionCamera() : nullptr;
    if (!camera) camera = Engine::Camera::Main();
    if (camera) point += camera->transform().Up() * _labelRaise;
    return point;
}

// Does nothing before the first pick, so the label stays where it was.
void NukeVisual::PlaceLabel() {
    auto* world = dynamic_cast<Engine::WorldText*>(_countryText.Get());
    if (!world || !_lastSelectedRegion) return;
    Engine::Camera* camera = _cameraRaycast ? _cameraRaycast->ActionCamera() : nullptr;
    if (!camera) camera = Engine::Camera::Main();
    Engine::Transform& t = world->transform();
    t.SetPosition(LabelPoint());
    // Turned like the camera, the label reads left to right on its screen.
    if (camera) t.SetRotation(camera->transform().Rotation());
}

void NukeVisual::Update(float delta, PlanetSystem&) {
    // The camera flies during targeting: the label follows it every frame.
    if (_nukeMode) PlaceLabel();
    if (!_isTweak) return;
    _tweakingTime -= delta;
    if (_tweakingTime > 0.0f) return;
    // Cleared before the checks below, so the return is tried once per countdown even when there
    // is no pick to go back to.
    _isTweak = false;
    if (!_lastSelectedRegion || !_lastSelectedCountry || !_countryHandler) return;
    // Back to the last pick, whatever is selected now: a clean deselection, then one
    // selection, so the camera flies there and the pick stays selected.
    Resolve();
    if (_planetCamera) _planetCamera->SetSkipOffset(true);
    // Local copies keep both objects alive and fixed while the calls below run listeners, among
    // them RegionSelected, which writes these members again.
    const auto country = _lastSelectedCountry;
    const auto region = _lastSelectedRegion;
    if (_countryHandler->SelectedRegion()) _countryHandler->Deselect();
    _countryHandler->SelectCountryAndRegion(country->Key(), region->Key());
}

// The text is stored even without a label, for SetCountryText to hand over later.
void NukeVisual::SetLabel(const std::string& text) {
    _labelText = text;
    if (auto* label = _countryText.Get()) label->SetText(text);
}

// Also runs outside targeting, so a region chosen earlier already counts as the last pick when
// targeting opens. A null country or region changes nothing.
void NukeVisual::RegionSelected(const CountryPtr& country, const RegionPtr& region) {
    if (!country || !region) return;
    SetLabel(country->Key() == _playerCountry ? PLAYER_COUNTRY : country->Name());
    // An unexplored region shows question marks in place of its army power.
    if (_nukePanel) _nukePanel->SetRegionPowerText(region->Explored() ? std::to_string(region->ArmyPower()) : "???");
    _lastSelectedCountry = country;
    _lastSelectedRegion = region;
    if (_nukeMode) PlaceLabel();
}

// The last pick is deliberately left in place, because Update may still have to return to it.
void NukeVisual::RegionDeselected() {
    SetLabel(NO_REGION_SELECTED);
    if (_nukePanel) _nukePanel->SetRegionPowerText("0");
}

void NukeVisual::RefreshOrblings(bool enabled) {
    if (_orblingView) _orblingView->SetEnabled(enabled);
}

void NukeVisual::NukeApproved(const CountryPtr&, const RegionPtr& region) {
    Resolve();
    RefreshOrblings(false);
    if (auto* animator = _nukeCaseAnimator.Get()) animator->SetTrigger("Button");
    _nukeMode = false;
    // Raised before the cutscene starts, so selection changes from here on are ignored until
    // CutsceneFinished.
    _inCutscene = true;
    // Targeting is over: the world label goes, the launcher stays for its button.
    if (auto* world = dynamic_cast<Engine::WorldText*>(_countryText.Get())) world->gameObject()->SetActive(false);
    _isTweak = false;
    std::vector<std::any> arguments;
    SphereObject* target = region && _orblingHandler ? _orblingHandler->GetRegionBallTransform(region->Key()) : nullptr;
    // The cast gives both branches the same type, so the argument always holds an
    // Engine::Transform pointer, null when no orbling is found.
    arguments.emplace_back(target ? &target->transform() : static_cast<Engine::Transform*>(nullptr));
    for (auto& button : _orthoButtons)
        if (auto* b = button.Get()) b->SetActive(true);
    // The cutscene can end after this object is gone, so its callback checks the flag first.
    // Without a cutscene system the finish runs at once, which keeps the orblings from staying
    // disabled.
    std::weak_ptr<bool> alive = _alive;
    if (_cutsceneSystem)
        _cutsceneSystem->StartCutscene(_nukeCutscene, Services::CutsceneType::CAMERA_LOCK,
                                       [this, alive] {
                                           if (auto a = alive.lock(); a && *a) CutsceneFinished();
                                       },
                                       std::move(arguments));
    else
        CutsceneFinished();
}

void NukeVisual::CutsceneFinished() {
    // Must be cleared first, or NukeSelectionChanged would return early and leave the launcher
    // showing.
    _inCutscene = false;
    RefreshOrblings(true);
    NukeSelectionChanged(false);
}

void NukeVisual::Reflect(Engine::TypeBuilder<NukeVisual>& t) {
    t.Field("_nukeCutscene", &NukeVisual::_nukeCutscene)
        .Field("_orthoButtons", &NukeVisual::_orthoButtons)
        .Field("_nukeCaseObject", &NukeVisual::_nukeCaseObject)
        .Field("_nukeCaseAnimator", &NukeVisual::_nukeCaseAnimator)
        .Field("_countryText", &NukeVisual::_countryText)
        .Field("_targetZoom", &NukeVisual::_targetZoom)
        .Field("_labelHeight", &NukeVisual::_labelHeight)
        .Field("_labelRaise", &NukeVisual::_labelRaise)
        .Custom([](NukeVisual& v, const Engine::Json& j) {
            // Anything but an array of exactly three elements leaves the current offset unchanged.
            if (auto it = j.find("_offset"); it != j.end() && it->is_array() && it->size() == 3)
                v._offset = glm::vec3((*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>());
        });
}

}  // namespace TQ::Gameplay::Planet
