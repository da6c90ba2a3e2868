/*
 * Implements the steps a tutorial is made of. A typical step stores the finish callback in
 * Initialize, locks buttons or narrows what can be selected, and subscribes to the event that
 * completes it; Update then keeps the hand and the circle on the current target. When the event
 * comes, the handler undoes the step's own changes, unsubscribes and calls Finish last. The input
 * lock, the selection filters and the wallet are shared with the rest of the game, so what one
 * step leaves behind affects the next. The Reflect functions at the end fill the steps' settings
 * from data.
 */
#include "meta/Tutorial/TutorialSteps.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Button.h"
#include "framework/Economy/Currency/Wallet.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/InputSystem/InputSystem.h"
#include "gameplay/Controllers/AIBattleHandler.h"
#include "gameplay/Controllers/Economy/UpgradeHandler.h"
#include "gameplay/Services/IUpgradeItem.h"
#include "gameplay/Controllers/Battle/BattleHandler.h"
#include "gameplay/Controllers/IdleSubmodeController.h"
#include "gameplay/Controllers/OrblingDragCollector.h"
#include "gameplay/Controllers/PlayerCountryHandler.h"
#include "gameplay/Controllers/Survey/SurveySystem.h"
#include "gameplay/Services/Neighbours.h"
#include "gameplay/Services/PresentationServices.h"
#include "world/Countries/RegionTroops.h"
#include "world/Planet/CountryHandler.h"
#include "world/Planet/PlanetSystem.h"
#include "world/Planet/SelectionFilter.h"
#include "engine/core/TypeReflection.h"

namespace TQ::Gameplay::Tutorial {

using TQ::Gameplay::Controllers::InspectionSystem;
using TQ::Gameplay::Controllers::PlayerCountryHandler;
using TQ::Gameplay::Currency::ResourceType;
using TQ::Gameplay::Currency::Wallet;
using TQ::Gameplay::Planet::CountryHandler;
using TQ::Gameplay::Planet::SelectionFilter;
using TQ::Gameplay::Planet::WhiteListFilter;
using TQ::Gameplay::Services::FindNeighbour;

namespace {

glm::vec3 PositionOf(const Engine::Ref<Engine::GameObject>& object) { return ScreenPointOf(object.Get()); }

// A button that no longer exists is passed on as null, which ScreenPointOf turns into the zero
// point.
glm::vec3 PositionOf(const Engine::Ref<Engine::Button>& button) {
    auto* b = button.Get();
    return ScreenPointOf(b ? b->gameObject() : nullptr);
}

void AddWhiteList(SystemHandler* systems, const std::string& key) {
    if (auto* filters = SelectionFilter::Of(systems)) filters->AddFilter(std::make_shared<WhiteListFilter>(key));
}

void RemoveWhiteLists(SystemHandler* systems) {
    // Removal goes by filter type, not by key, so a step need not remember which key it added. It
    // also means a step must call this before the next step adds its own list.
    if (auto* filters = SelectionFilter::Of(systems)) filters->RemoveFilter<WhiteListFilter>();
}

}  // namespace

// A UI object gives the centre of its rectangle on screen with z at 0. An object without a
// rectangle gives its transform position as it stands, with no camera projection;
// PlanetPointOnScreen is the one to use for points on the planet.
glm::vec3 ScreenPointOf(const Engine::GameObject* object) {
    if (!object) return glm::vec3(0.0f);
    if (auto* rect = Engine::RectTransform::Of(object)) {
        const glm::vec2 c = rect->ScreenCenter();
        return {c.x, c.y, 0.0f};
    }
    return object->transform().Position();
}

void PlaceAtScreenPoint(Engine::Transform& transform, const glm::vec3& screen) {
    auto* rect = Engine::RectTransform::Of(&transform.gameObject());
    Engine::RectTransform* parent = rect ? rect->ParentRect() : nullptr;
    glm::vec2 local;
    // Without a parent rectangle, or when the point cannot be converted into it, the screen point
    // is used directly as the position.
    if (!parent || !parent->ScreenPointToLocalPoint({screen.x, screen.y}, local)) {
        transform.SetPosition(screen);
        return;
    }
    // The anchored position is measured from the anchor's point in the parent's rect.
    const glm::vec4 r = parent->Rect();
    // With a parent rect of x -400, y -300, width 800 and height 600, an anchor of (0, 0) lies at
    // (-400, -300), so local point (100, 50) becomes anchored position (500, 350). With the anchor
    // at (0.5, 0.5) that point is (0, 0) and the local point is used unchanged.
    const glm::vec2 anchor(r.x + r.z * rect->AnchorMin().x, r.y + r.w * rect->AnchorMin().y);
    rect->SetAnchoredPosition(local - anchor);
}

// "_handScale": {"x", "y", "z"}; a missing axis stays 1.
void ReadHandScale(const Engine::Json& fields, glm::vec3& scale) {
    auto it = fields.find("_handScale");
    // Absent or malformed data leaves the scale passed in untouched. Once the object exists all
    // three axes are replaced: {"x": 2} gives (2, 1, 1), whatever the scale was before.
    if (it == fields.end() || !it->is_object()) return;
    scale = glm::vec3(it->value("x", 1.0f), it->value("y", 1.0f), it->value("z", 1.0f));
}

// "_tutorialData": {"Messages": [{"PositionOption": 0 or "UPPER", "LocalizationKey", "Text"}], "TutorialCoins"}.
void ReadTutorialData(const Engine::Json& fields, std::shared_ptr<TutorialData>& data) {
    auto it = fields.find("_tutorialData");
    if (it == fields.end() || !it->is_object()) return;
    // Filled in a new object and handed over only at the end, so a missing block keeps the data
    // the step had and a present one replaces it whole instead of merging into it.
    auto read = std::make_shared<TutorialData>();
    read->TutorialCoins = it->value("TutorialCoins", 0.0f);
    if (auto messages = it->find("Messages"); messages != it->end() && messages->is_array())
        for (const auto& m : *messages) {
            // Entries that are not objects are dropped, so the messages after them move up one
            // index.
            if (!m.is_object()) continue;
            TutorialData::TutorialMessageData message;
            if (auto pos = m.find("PositionOption"); pos != m.end()) {
                if (pos->is_number_integer()) {
                    const int v = pos->get<int>();
                    // A number outside 0 to 3 is ignored and the message keeps its default option.
                    if (v >= 0 && v <= 3) message.PositionOption = TextPositionOption(v);
                } else if (pos->is_string()) {
                    // The order of the names must match the enum's numbers, because the index is
                    // cast directly: "DOWN" is found at index 2 and becomes option 2. An unknown
                    // name keeps the default.
                    static const char* names[] = {"UPPER", "MIDDLE", "DOWN", "HIDE"};
                    for (int i = 0; i < 4; ++i)
                        if (pos->get<std::string>() == names[i]) message.PositionOption = TextPositionOption(i);
                }
            }
            message.LocalizationKey = m.value("LocalizationKey", std::string());
            message.Text = m.value("Text", std::string());
            read->Messages.push_back(std::move(message));
        }
    data = std::move(read);
}

namespace {

void SetInputLock(bool on) {
    if (auto* input = InputSystem::Instance()) input->SetLock(on);
}

}  // namespace

glm::vec3 PlanetPointOnScreen(SystemHandler* systems, const glm::vec3& planetLocal) {
    auto* planet = systems ? systems->GetSystemOfType<TQ::Gameplay::Planet::PlanetSystem>() : nullptr;
    auto* camera = Engine::Camera::Main();
    if (!camera) return glm::vec3(0.0f);
    // The planet's transform is applied first, so a region's point follows the planet as it turns
    // or moves; callers therefore ask again every frame. Without a planet the point is taken as a
    // world position, and without a camera the result is the zero point.
    glm::vec3 world = planet ? planet->gameObject()->transform().TransformPoint(planetLocal) : planetLocal;
    return camera->WorldToScreenPoint(world);
}

std::shared_ptr<IRegion> NearestEnemyRegion(SystemHandler* systems) {
    auto* countries = CountryHandler::From(systems);
    auto* player = FindNeighbour<PlayerCountryHandler>(systems);
    auto own = player ? player->PlayerCountry() : nullptr;
    // Both the country handler and a chosen player country are needed; otherwise the result is
    // null, which callers have to check. Whether the region has been explored plays no part here.
    if (!countries || !own) return nullptr;
    auto closest = countries->GetClosestRegionsTo(own, 2);
    return closest.empty() ? nullptr : closest.front();
}

// ---- shared ----

void TutorialStepBase::SetLocked(bool locked) {
    // The earlier state of the buttons is not remembered: unlocking makes every listed button
    // interactable, including one that was disabled before the step. Buttons that no longer exist
    // are skipped.
    for (auto& button : _lockButtons)
        if (auto* b = button.Get()) b->SetInteractable(!locked);
}

void TutorialStepBase::Finish() {
    // The callback is moved out and the member cleared before the call. It therefore runs at most
    // once per Initialize, and if it starts this same step again, the new callback it stores is
    // not wiped afterwards.
    auto callback = std::move(_callback);
    _callback = nullptr;
    if (callback) callback();
}

void TutorialStepBase::Place(const TutorialTransforms& transforms, const glm::vec3& hand, const glm::vec3& circle) {
    // Slot 0 is the hand and slot 1 the circle; either may be null and is then skipped.
    if (transforms[0]) PlaceAtScreenPoint(*transforms[0], hand);
    if (transforms[1]) PlaceAtScreenPoint(*transforms[1], circle);
}

// ---- ButtonShowTutorial ----

ButtonShowTutorial::~ButtonShowTutorial() {
    // The button can outlive the step, so the listener must not stay behind on it.
    if (auto* b = _button.Get()) b->onClick.Remove(_clickListener);
}

void ButtonShowTutorial::Initialize(SystemHandler&, std::function<void()> finish) {
    _callback = std::move(finish);
    if (auto* b = _button.Get()) {
        // Dropping the old listener first keeps a step that is started twice from reacting twice
        // to one click.
        b->onClick.Remove(_clickListener);
        _clickListener = b->onClick.Add([this, alive = LifeToken()] { if (!*alive) return; Clicked(); });
    }
    // The locked buttons, the activated objects and the input lock are all reversed in Clicked; a
    // further change made here needs its counterpart there.
    SetLocked(true);
    for (auto& object : _objectsToActive)
        if (auto* o = object.Get()) o->SetActive(true);
    SetInputLock(true);
}

void ButtonShowTutorial::Update(const TutorialTransforms& transforms) {
    // With _inUpdate off the step leaves the hand and the circle where they are.
    if (_inUpdate) Place(transforms, CirclePosition(), CirclePosition());
}

glm::vec3 ButtonShowTutorial::CirclePosition() const { return PositionOf(_button); }

void ButtonShowTutorial::Clicked() {
    if (!Running()) return;
    // Everything is undone before Finish. The callback may set up the next step, whose own locks
    // would be released again if this clean-up ran after it.
    SetLocked(false);
    for (auto& object : _objectsToActive)
        if (auto* o = object.Get()) o->SetActive(false);
    SetInputLock(false);
    if (auto* b = _button.Get()) b->onClick.Remove(_clickListener);
    _clickListener = 0;
    Finish();
}

// ---- ButtonInspectionTutorial ----


void ButtonInspectionTutorial::Initialize(EntitySystem& system) {
    _countryHandler = CountryHandler::From(system.Systems());
    _inspection = FindNeighbour<InspectionSystem>(system.Systems());
    // The subscription is made when the component starts, not when the step does, so the cost
    // follows the selected region even before the tutorial reaches this step.
    if (_countryHandler)
        _selectionListener = _countryHandler->OnRegionSelected.Add(
            [this, alive = LifeToken()](std::shared_ptr<ICountry>, std::shared_ptr<IRegion>, float angle) { if (!*alive) return; RegionSelected(angle); });
}

void ButtonInspectionTutorial::Initialize(SystemHandler& systems, std::function<void()> finish) {
    ButtonShowTutorial::Initialize(systems, std::move(finish));
    // Only arms the gift: the amount depends on the angle of the region picked, so it is paid at
    // the next selection.
    _giveMoney = true;
}

void ButtonInspectionTutorial::RegionSelected(float angle) {
    // The cost is updated at every selection, the money given only at the first one after the step
    // starts. If that selection costs 120, the wallet gains 120; a second one costing 150 changes
    // _cost and adds nothing. Without an inspection system the cost is 0.
    _cost = _inspection ? _inspection->CalculateCost(angle) : 0.0f;
    if (!_giveMoney) return;
    _giveMoney = false;
    if (auto* wallet = Wallet::Instance()) wallet->Add(ResourceType::Soft, _cost);
}

// ---- PanelShowTutorial ----

void PanelShowTutorial::Initialize(SystemHandler& systems, std::function<void()> finish) {
    // Only the next button ends this step.
    (void)finish;
    _systems = &systems;
    SetLocked(true);
    AddWhiteList(_systems, "0");
}

void PanelShowTutorial::Update(const TutorialTransforms& transforms) { Place(transforms, CirclePosition(), CirclePosition()); }

glm::vec3 PanelShowTutorial::CirclePosition() const { return PositionOf(_panel); }

void PanelShowTutorial::Stop() {
    // Reverses Initialize. Nothing in this step calls it on its own, so whoever ends the step has
    // to, or the buttons and the selection stay restricted.
    SetLocked(false);
    RemoveWhiteLists(_systems);
}

// ---- NukeTutorial ----

void NukeTutorial::Initialize(SystemHandler& systems, std::function<void()> finish) {
    _systems = &systems;
    _callback = std::move(finish);
    // Counts Update calls: the first lowers it to 1 and returns, the second reaches 0 and finishes
    // the step.
    _skips = 2;
    if (auto* wallet = Wallet::Instance()) wallet->Add(ResourceType::Advertise_skip, _skipsAmount);
}

void NukeTutorial::Update(const TutorialTransforms&) {
    if (!Running()) return;
    if (--_skips > 0) return;
    Finish();
    // Runs after the callback, so the selection is cleared even if the callback has already begun
    // another step. The step itself must still exist at this point, because _systems is read here.
    if (auto* countries = CountryHandler::From(_systems)) countries->Deselect();
}

// ---- RegionLookTutorial ----

void RegionLookTutorial::Initialize(SystemHandler& systems, std::function<void()> finish) {
    _systems = &systems;
    _callback = std::move(finish);
    _countryHandler = CountryHandler::From(_systems);
    // Each derived step supplies its own FindTarget, and those read _systems, which is why it is
    // assigned first.
    _target = FindTarget();
    if (!_countryHandler || !_target) return;
    if (auto* animation = FindNeighbour<TQ::Gameplay::Services::ICameraAnimationComponent>(_systems))
        animation->Zoom(0.0f, nullptr, 0.0f);
    _countryHandler->Deselect();
    // Added after Deselect, so nothing that call raises can finish the step.
    _selectionListener = _countryHandler->OnRegionSelected.Add(
        [this, alive = LifeToken()](std::shared_ptr<ICountry>, std::shared_ptr<IRegion>, float) { if (*alive) Selected(); });
    // Selected does not check which region was picked; it relies on this filter to limit the
    // choice to the target.
    AddWhiteList(_systems, _target->Key());
}

void RegionLookTutorial::Update(const TutorialTransforms& transforms) {
    if (!_target || !Running()) return;
    // Projected again every frame, because the region's place on screen changes with the planet
    // and the camera.
    glm::vec3 at = PlanetPointOnScreen(_systems, _target->MiddlePosition());
    Place(transforms, at, at);
}

void RegionLookTutorial::Selected() {
    // The filter goes before Finish, since removal by type would also take one added by a step the
    // callback starts. The listener is removed while its own event is being raised, so the event
    // has to tolerate that.
    RemoveWhiteLists(_systems);
    if (_countryHandler) _countryHandler->OnRegionSelected.Remove(_selectionListener);
    _selectionListener = 0;
    Finish();
}

std::shared_ptr<IRegion> CapitalExplanationTutorial::FindTarget() {
    auto* player = FindNeighbour<PlayerCountryHandler>(_systems);
    auto own = player ? player->PlayerCountry() : nullptr;
    return own ? own->Capital() : nullptr;
}

std::shared_ptr<IRegion> EnemyAttackTutorial::FindTarget() {
    auto* attacks = FindNeighbour<TQ::Gameplay::Controllers::AIBattleHandler>(_systems);
    // Aims at the end region of the first battle in the list. With no battle, or a null first
    // entry, there is no target and Initialize subscribes to nothing.
    if (!attacks || attacks->Battles().empty() || !attacks->Battles().front()) return nullptr;
    return attacks->Battles().front()->EndRegion;
}

// ---- MultipleButtonShowTutorial ----

void MultipleButtonShowTutorial::Initialize(SystemHandler&, std::function<void()> finish) {
    _callback = std::move(finish);
    RemoveListeners();
    for (auto& button : _buttons) {
        auto* b = button.Get();
        // A missing button still gets an entry, 0, so that listener i belongs to button i;
        // RemoveListeners pairs the two lists by index.
        _clickListeners.push_back(b ? b->onClick.Add([this, alive = LifeToken()] { if (*alive) Clicked(); }) : 0);
    }
    SetLocked(true);
    for (auto& object : _objectsToActive)
        if (auto* o = object.Get()) o->SetActive(true);
    SetInputLock(true);
}

void MultipleButtonShowTutorial::RemoveListeners() {
    // Bounded by both sizes, as the listener list is empty before the first start and after each
    // clean-up.
    for (size_t i = 0; i < _clickListeners.size() && i < _buttons.size(); ++i)
        if (auto* b = _buttons[i].Get()) b->onClick.Remove(_clickListeners[i]);
    _clickListeners.clear();
}

glm::vec3 MultipleButtonShowTutorial::CirclePosition() const {
    for (auto& button : _buttons)
        if (auto* b = button.Get(); b && b->gameObject()->ActiveInHierarchy()) return ScreenPointOf(b->gameObject());
    return glm::vec3(0.0f);
}

void MultipleButtonShowTutorial::Update(const TutorialTransforms& transforms) {
    if (!_inUpdate) return;
    // Searches from the end, so of several active buttons the last one is marked: with buttons 0
    // and 1 active and 2 hidden, the hand goes to 1. With none active the markers keep their
    // place.
    for (auto it = _buttons.rbegin(); it != _buttons.rend(); ++it)
        if (auto* b = it->Get(); b && b->gameObject()->ActiveInHierarchy()) {
            glm::vec3 at = ScreenPointOf(b->gameObject());
            Place(transforms, at, at);
            return;
        }
}

void MultipleButtonShowTutorial::Clicked() {
    if (!Running()) return;
    SetLocked(false);
    for (auto& object : _objectsToActive)
        if (auto* o = object.Get()) o->SetActive(false);
    SetInputLock(false);
    // One click on any of the buttons ends the step, so the listeners on all the others have to go
    // as well.
    RemoveListeners();
    Finish();
}

// ---- PlanTutorial ----

void PlanTutorial::Initialize(SystemHandler& systems, std::function<void()> finish) {
    _systems = &systems;
    _callback = std::move(finish);
    // Makes the next Update start the markers at the capital instead of continuing from wherever
    // they were left.
    _inited = false;
    for (auto& object : _toDeactivate)
        if (auto* o = object.Get()) o->SetActive(false);
    _target = NearestEnemyRegion(_systems);
    _battles = FindNeighbour<TQ::Gameplay::Controllers::BattleHandler>(_systems);
    _drag = FindNeighbour<TQ::Gameplay::Controllers::OrblingDragCollector>(_systems);
    if (_battles)
        _battleListener = _battles->OnFunnelBattleStart.Add(
            [this, alive = LifeToken()](const std::shared_ptr<IRegion>&, const std::shared_ptr<IRegion>&) { if (*alive) BattleStarted(); });
    if (auto* line = _line.Get()) line->SetActive(true);
    // Needs the target found above. BattleStarted erases the same key, so _target must not change
    // while the step runs, or the entry would stay in the collector's list.
    if (_drag && _target) _drag->OUT_REGION_WHITE_LIST.push_back(_target->Key());
    AddWhiteList(_systems, "0");
}

void PlanTutorial::Update(const TutorialTransforms& transforms) {
    if (!Running() || !_target) return;
    auto* player = FindNeighbour<PlayerCountryHandler>(_systems);
    auto own = player ? player->PlayerCountry() : nullptr;
    auto capital = own ? own->Capital() : nullptr;
    // The drag is shown from the player's capital to the target, so nothing is drawn or moved
    // until the capital is known.
    if (!capital) return;
    const glm::vec3 a = PlanetPointOnScreen(_systems, capital->MiddlePosition());
    const glm::vec3 b = PlanetPointOnScreen(_systems, _target->MiddlePosition());
    if (auto* line = _line.Get()) {
        auto* rect = Engine::RectTransform::Of(line);
        Engine::RectTransform* parent = rect ? rect->ParentRect() : nullptr;
        glm::vec2 la, lb;
        if (parent && parent->ScreenPointToLocalPoint({a.x, a.y}, la) && parent->ScreenPointToLocalPoint({b.x, b.y}, lb)) {
            // In the parent's units, which the canvas scales from pixels.
            PlaceAtScreenPoint(line->transform(), a);
            // The factor turns radians into degrees. For end points (0, 0) and (300, 400) in the
            // parent's units, the line is turned by about 53.13 degrees and made 500 long, while
            // its thickness is kept.
            rect->SetRotationZ(std::atan2(lb.y - la.y, lb.x - la.x) * 57.29578f);
            rect->SetSizeDelta({glm::distance(la, lb), rect->SizeDelta().y});
        } else {
            // Without a usable parent rectangle the line is measured in screen units and stretched
            // through its x scale instead of its size; y and z keep their scale.
            const float angle = std::atan2(b.y - a.y, b.x - a.x) * 57.29578f;
            line->transform().SetPosition(a);
            line->transform().SetLocalRotation(glm::angleAxis(glm::radians(angle), glm::vec3(0.0f, 0.0f, 1.0f)));
            glm::vec3 scale = line->transform().LocalScale();
            line->transform().SetLocalScale({glm::distance(a, b), scale.y, scale.z});
        }
    }
    // The share of the remaining way covered this frame. At 0.016 s it is 0.032, so a marker 500
    // away comes to 484; a stall of 0.6 s would give 1.2 and is clamped to 1, so the marker cannot
    // overshoot.
    const float step = std::clamp(2.0f * Engine::Time::DeltaTime(), 0.0f, 1.0f);
    for (Engine::Transform* t : transforms) {
        if (!t) continue;
        if (!_inited) PlaceAtScreenPoint(*t, a);
        // After the first frame the marker's own position on screen is the only record of its
        // progress, so anything else that moves it also shifts the animation.
        glm::vec3 at = glm::mix(_inited ? ScreenPointOf(&t->gameObject()) : a, b, step);
        // Covering a share of the rest each frame slows the marker down near the target. Closer
        // than 10 it jumps back to the capital, which makes the movement loop.
        if (glm::distance(at, b) < 10.0f) at = a;
        PlaceAtScreenPoint(*t, at);
    }
    _inited = true;
}

void PlanTutorial::BattleStarted() {
    if (!Running()) return;
    for (auto& object : _toDeactivate)
        if (auto* o = object.Get()) o->SetActive(true);
    // Both restrictions set in Initialize, the collector's list and the selection filter, are
    // lifted before Finish hands control on.
    if (_drag && _target) std::erase(_drag->OUT_REGION_WHITE_LIST, _target->Key());
    RemoveWhiteLists(_systems);
    if (_battles) _battles->OnFunnelBattleStart.Remove(_battleListener);
    _battleListener = 0;
    if (auto* line = _line.Get()) line->SetActive(false);
    Finish();
}

// ---- BattleTutorial ----

void BattleTutorial::Initialize(SystemHandler& systems, std::function<void()> finish) {
    _systems = &systems;
    _battles = FindNeighbour<TQ::Gameplay::Controllers::BattleHandler>(_systems);
    if (_battles)
        _battleListener = _battles->OnFunnelBattleEnd.Add(
            [this, alive = LifeToken()](const std::shared_ptr<IRegion>&, const std::shared_ptr<IRegion>& end, bool) {
                // The event's bool is ignored, so the step ends with the battle whichever value it
                // carries.
                if (*alive) BattleEnded(end);
            });
    _target = NearestEnemyRegion(_systems);
    SetLocked(true);
    _callback = std::move(finish);
}

glm::vec3 BattleTutorial::CirclePosition() const { return PositionOf(_button); }

void BattleTutorial::Update(const TutorialTransforms& transforms) {
    if (!Running() || !_target) return;
    // Hand and circle both follow the region under attack, not the button that CirclePosition
    // reports.
    glm::vec3 at = PlanetPointOnScreen(_systems, _target->MiddlePosition());
    Place(transforms, at, at);
}

void BattleTutorial::BattleEnded(const std::shared_ptr<IRegion>& end) {
    if (!Running()) return;
    if (auto* idle = FindNeighbour<TQ::Gameplay::Controllers::IdleSubmodeController>(_systems)) idle->SetIdleModeWithOtrho();
    // The battle engine may have selected the conquered region already; selecting it again
    // would read as a tap on the fight still shown there.
    if (auto* countries = CountryHandler::From(_systems); countries && (!end || countries->SelectedRegion() != end)) {
        // Skipped when the ended battle's region is already selected. With no end region the
        // selection is only cleared; otherwise the region is selected together with the country
        // that holds it now, if one is found.
        countries->Deselect();
        if (auto country = end ? countries->GetCountryByRegion(end) : nullptr) countries->SelectCountryAndRegion(country->Key(), end->Key());
    }
    if (_battles) _battles->OnFunnelBattleEnd.Remove(_battleListener);
    _battleListener = 0;
    Finish();
}

// ---- CutsceneAwaiter ----

void CutsceneAwaiter::Initialize(SystemHandler& systems, std::function<void()> finish) {
    _callback = std::move(finish);
    _cutscenes = FindNeighbour<TQ::Gameplay::Services::ICutsceneSystem>(&systems);
    if (!_cutscenes) return;
    // The scene awaited may have started and ended in this very frame, before the step
    // before this one finished: that end counts.
    if (!_cutscenes->CutsceneRunning() && _cutscenes->LastCutsceneEndFrame() == Engine::Time::FrameCount()) {
        // A scene that ended in frame 812 counts for a step started in frame 812; a step started
        // in frame 813 waits for the next end. The callback can thus run before Initialize
        // returns, and the caller must be ready for that.
        Finish();
        return;
    }
    _cutscenes->CutsceneEnded().Remove(_endListener);
    _endListener = _cutscenes->CutsceneEnded().Add([this, alive = LifeToken()] {
        if (!*alive) return;
        // Listens for one end only: the listener removes itself before Finish, so a later cutscene
        // cannot reach this step unless it is started again.
        if (_cutscenes) _cutscenes->CutsceneEnded().Remove(_endListener);
        _endListener = 0;
        Finish();
    });
}

// ---- UnitUpgradeTutorial ----

void UnitUpgradeTutorial::Initialize(SystemHandler& systems, std::function<void()> finish) {
    _systems = &systems;
    _callback = std::move(finish);
    _upgrades = FindNeighbour<TQ::Gameplay::Controllers::UpgradeHandler>(_systems);
    if (!_upgrades) return;
    TQ::Gameplay::Services::IUpgradeItem* item = nullptr;
    // Returns the lowest price and sets item to the upgrade it belongs to. The full price is added
    // whatever the wallet already holds.
    TQ::Gameplay::Base::BigNumber price = _upgrades->GetMinUpgradeItem(item);
    // No upgrade left to buy: nothing to pay for.
    if (price < _upgrades->MaxNumber())
        if (auto* wallet = Wallet::Instance()) wallet->Add(ResourceType::Soft, price);
    // Comes after the payment, so the refreshed items take the new balance into account.
    _upgrades->UpdateUI();
    SetLocked(true);
    _upgradeListener = _upgrades->OnUnitUpgrade.Add([this, alive = LifeToken()](const std::string&, bool) {
        if (!*alive || !Running()) return;
        SetLocked(false);
        if (_upgrades) _upgrades->OnUnitUpgrade.Remove(_upgradeListener);
        _upgradeListener = 0;
        Finish();
    });
}

// The cheapest upgrade is looked up at every call, so the markers move along if another item
// becomes the cheapest. Without an item or its button the result is the zero point.
glm::vec3 UnitUpgradeTutorial::CirclePosition() const {
    if (!_upgrades) return glm::vec3(0.0f);
    TQ::Gameplay::Services::IUpgradeItem* item = nullptr;
    _upgrades->GetMinUpgradeItem(item);
    auto* button = item ? item->ButtonTransform() : nullptr;
    return ScreenPointOf(button ? button->gameObject() : nullptr);
}

void UnitUpgradeTutorial::Update(const TutorialTransforms& transforms) {
    if (!Running()) return;
    Place(transforms, CirclePosition(), CirclePosition());
}

// ---- InspectionTutorial ----


void InspectionTutorial::Unsubscribe() {
    // A listener id of 0 stands for not subscribed, so calling this again, or before both
    // listeners exist, does no harm.
    if (_countryHandler && _selectionListener) _countryHandler->OnRegionSelected.Remove(_selectionListener);
    if (_inspection && _requestListener) _inspection->OnRegionInspectRequested.Remove(_requestListener);
    _selectionListener = _requestListener = 0;
}

void InspectionTutorial::Initialize(SystemHandler& systems, std::function<void()> finish) {
    _systems = &systems;
    _callback = std::move(finish);
    _regionSelected = false;
    _countryHandler = CountryHandler::From(_systems);
    _inspection = FindNeighbour<InspectionSystem>(_systems);
    _player = FindNeighbour<PlayerCountryHandler>(_systems);
    if (_inspection)
        _requestListener = _inspection->OnRegionInspectRequested.Add(
            [this, alive = LifeToken()](const std::shared_ptr<ICountry>&, const std::shared_ptr<IRegion>& region, float) { if (!*alive) return; InspectRequested(region); });
    _target = NearestEnemyRegion(_systems);
    if (_target && _countryHandler) {
        if (auto country = _countryHandler->GetCountryByRegion(_target)) _countryHandler->SelectCountryAndRegion(country->Key(), _target->Key());
        // The target is selected and cleared again before the selection listener is added, so this
        // selection made by code is not mistaken for the player's.
        _countryHandler->Deselect();
        AddWhiteList(_systems, _target->Key());
        _selectionListener = _countryHandler->OnRegionSelected.Add([this, alive = LifeToken()](std::shared_ptr<ICountry>, std::shared_ptr<IRegion>, float) { if (!*alive) return;
            // Moves the step to its second half: Update now marks the inspect button instead of
            // the region. The listener then removes itself, as one selection is enough.
            _regionSelected = true;
            if (_countryHandler) _countryHandler->OnRegionSelected.Remove(_selectionListener);
            _selectionListener = 0;
        });
    }
    // Paid once at the start for a fixed angle of 180, not for the target's own. Without an
    // inspection system the price is 0.
    const float price = _inspection ? _inspection->CalculateCost(180.0f) : 0.0f;
    Engine::Log::Message("Tutorial inspection money: {}", price);
    if (auto* wallet = Wallet::Instance()) wallet->Add(ResourceType::Soft, price);
}

void InspectionTutorial::Update(const TutorialTransforms& transforms) {
    if (!Running()) return;
    glm::vec3 at;
    // First the region is marked, then, once it is selected, the inspect button. With neither a
    // selection nor a target the markers stay where they are.
    if (_regionSelected) at = PositionOf(_inspectButton);
    else if (_target) at = PlanetPointOnScreen(_systems, _target->MiddlePosition());
    else return;
    Place(transforms, at, at);
}

void InspectionTutorial::InspectRequested(const std::shared_ptr<IRegion>& region) {
    if (!Running() || !region) return;
    RemoveWhiteLists(_systems);
    // Does by hand what Finish does, with the listeners dropped between clearing the callback and
    // calling it, so a restart from inside the callback keeps its new subscriptions.
    auto callback = std::move(_callback);
    _callback = nullptr;
    Unsubscribe();
    auto own = _player ? _player->PlayerCountry() : nullptr;
    auto capital = own ? own->Capital() : nullptr;
    auto capitalTroops = capital ? RegionTroops::Of(*capital) : nullptr;
    // Runs before the troops are rewritten, so whatever the callback starts still sees the old
    // ones. The step must outlive the call, since _enemyArmyPower is read below.
    if (callback) callback();
    auto troops = RegionTroops::Of(*region);
    if (!troops) return;
    for (auto& entry : troops->Data) {
        int level = 0;
        if (capitalTroops)
            for (const auto& own : capitalTroops->Data)
                if (own.ArmyKey == entry.ArmyKey) {
                    // The enemy entry gets the level of the player's army with the same key,
                    // capped at 1: level 3 gives 1, level 0 gives 0. An army the capital does not
                    // have stays at 0.
                    level = std::min(1, own.Level);
                    break;
                }
        entry.Level = level;
    }
    // The first enemy entry is set to the power, while the capital's first entry grows by it. With
    // a power of 10 the enemy has 10 there and a capital entry of 25 becomes 35, so the player
    // gains as much as the enemy is given. Other entries keep their amounts.
    if (!troops->Data.empty()) troops->Data.front().Amount = float(_enemyArmyPower);
    if (capitalTroops && !capitalTroops->Data.empty()) {
        capitalTroops->Data.front().Amount += float(_enemyArmyPower);
        capital->TriggerChangeEvent();
    }
    // Raised once, after all entries are final, so listeners do not see half-changed troops.
    region->TriggerChangeEvent();
}

void InspectionTutorial::Reflect(Engine::TypeBuilder<InspectionTutorial>& t) {
    t.Custom([](InspectionTutorial& step, const Engine::Json& fields) { ReadTutorialData(fields, step._tutorialData); })
        .Field("_enemyArmyPower", &InspectionTutorial::_enemyArmyPower)
        .Field("_inspectButton", &InspectionTutorial::_inspectButton);
}

// Shared by the two button steps. For a derived T, &T::_button has the type of a pointer into the
// base class that declares it, so the casts turn each one into a pointer into T, the type this
// builder is for. The nested JSON blocks have no single member to map to and go through Custom.
template <class T>
void ButtonShowTutorial::ReflectButton(Engine::TypeBuilder<T>& t) {
    t.Custom([](T& step, const Engine::Json& fields) {
         ReadHandScale(fields, step._handScale);
         ReadTutorialData(fields, step._tutorialData);
     })
        .Field("_inUpdate", static_cast<bool T::*>(&T::_inUpdate))
        .Field("_button", static_cast<Engine::Ref<Engine::Button> T::*>(&T::_button))
        .Field("_lockButtons", static_cast<ButtonRefs T::*>(&T::_lockButtons))
        .Field("_objectsToActive", static_cast<ObjectRefs T::*>(&T::_objectsToActive));
}

void ButtonShowTutorial::Reflect(Engine::TypeBuilder<ButtonShowTutorial>& t) { ReflectButton(t); }
void ButtonInspectionTutorial::Reflect(Engine::TypeBuilder<ButtonInspectionTutorial>& t) { ReflectButton(t); }

void MultipleButtonShowTutorial::Reflect(Engine::TypeBuilder<MultipleButtonShowTutorial>& t) {
    t.Custom([](MultipleButtonShowTutorial& step, const Engine::Json& fields) {
         ReadHandScale(fields, step._handScale);
         ReadTutorialData(fields, step._tutorialData);
     })
        .Field("_inUpdate", &MultipleButtonShowTutorial::_inUpdate)
        .Field("_buttons", &MultipleButtonShowTutorial::_buttons)
        .Field("_lockButtons", static_cast<ButtonRefs MultipleButtonShowTutorial::*>(&MultipleButtonShowTutorial::_lockButtons))
        .Field("_objectsToActive", &MultipleButtonShowTutorial::_objectsToActive);
}

void PanelShowTutorial::Reflect(Engine::TypeBuilder<PanelShowTutorial>& t) {
    t.Custom([](PanelShowTutorial& step, const Engine::Json& fields) { ReadTutorialData(fields, step._tutorialData); })
        .Field("_panelScale", &PanelShowTutorial::_panelScale)
        .Field("_panel", &PanelShowTutorial::_panel)
        .Field("_lockButtons", static_cast<ButtonRefs PanelShowTutorial::*>(&PanelShowTutorial::_lockButtons));
}

void NukeTutorial::Reflect(Engine::TypeBuilder<NukeTutorial>& t) {
    t.Custom([](NukeTutorial& step, const Engine::Json& fields) { ReadTutorialData(fields, step._tutorialData); })
        .Field("_skipsAmount", &NukeTutorial::_skipsAmount);
}

void PlanTutorial::Reflect(Engine::TypeBuilder<PlanTutorial>& t) {
    t.Custom([](PlanTutorial& step, const Engine::Json& fields) { ReadTutorialData(fields, step._tutorialData); })
        .Field("_line", &PlanTutorial::_line)
        .Field("_toDeactivate", &PlanTutorial::_toDeactivate);
}

void BattleTutorial::Reflect(Engine::TypeBuilder<BattleTutorial>& t) {
    t.Custom([](BattleTutorial& step, const Engine::Json& fields) { ReadTutorialData(fields, step._tutorialData); })
        .Field("_button", &BattleTutorial::_button)
        .Field("_lockButtons", static_cast<ButtonRefs BattleTutorial::*>(&BattleTutorial::_lockButtons))
        .Field("_circleScale", &BattleTutorial::_circleScale);
}

void CapitalExplanationTutorial::Reflect(Engine::TypeBuilder<CapitalExplanationTutorial>& t) {
    t.Custom([](CapitalExplanationTutorial& step, const Engine::Json& fields) { ReadTutorialData(fields, step._tutorialData); });
}

void EnemyAttackTutorial::Reflect(Engine::TypeBuilder<EnemyAttackTutorial>& t) {
    t.Custom([](EnemyAttackTutorial& step, const Engine::Json& fields) { ReadTutorialData(fields, step._tutorialData); });
}

void UnitUpgradeTutorial::Reflect(Engine::TypeBuilder<UnitUpgradeTutorial>& t) {
    t.Custom([](UnitUpgradeTutorial& step, const Engine::Json& fields) { ReadTutorialData(fields, step._tutorialData); });
}

}  // namespace TQ::Gameplay::Tutorial

ENGINE_TYPE(TQ::Gameplay::Tutorial::ButtonShowTutorial, "TQ.Gameplay.Tutorial.ButtonShowTutorial");
// Lists the component interface because this step also has the Initialize that takes an
// EntitySystem, where it subscribes to region selection.
ENGINE_TYPE(TQ::Gameplay::Tutorial::ButtonInspectionTutorial, "TQ.Gameplay.Tutorial.ButtonInspectionTutorial", IEntityComponentInit);
ENGINE_TYPE(TQ::Gameplay::Tutorial::PanelShowTutorial, "TQ.Gameplay.Tutorial.PanelShowTutorial");
ENGINE_TYPE(TQ::Gameplay::Tutorial::NukeTutorial, "TQ.Gameplay.Tutorial.NukeTutorial");
ENGINE_TYPE(TQ::Gameplay::Tutorial::CapitalExplanationTutorial, "TQ.Gameplay.Tutorial.CapitalExplanationTutorial");
ENGINE_TYPE(TQ::Gameplay::Tutorial::EnemyAttackTutorial, "TQ.Gameplay.Tutorial.EnemyAttackTutorial");
ENGINE_TYPE(TQ::Gameplay::Tutorial::MultipleButtonShowTutorial, "TQ.Gameplay.Tutorial.MultipleButtonShowTutorial");
ENGINE_TYPE(TQ::Gameplay::Tutorial::CutsceneAwaiter, "TQ.Gameplay.Tutorial.CutsceneAwaiter");
ENGINE_TYPE(TQ::Gameplay::Tutorial::UnitUpgradeTutorial, "TQ.Gameplay.Tutorial.UnitUpgradeTutorial");
ENGINE_TYPE(TQ::Gameplay::Tutorial::PlanTutorial, "TQ.Gameplay.Tutorial.PlanTutorial");
ENGINE_TYPE(TQ::Gameplay::Tutorial::BattleTutorial, "TQ.Gameplay.Tutorial.BattleTutorial");
ENGINE_TYPE(TQ::Gameplay::Tutorial::InspectionTutorial, "TQ.Gameplay.Tutorial.InspectionTutorial");
