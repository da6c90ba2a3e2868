/*
 * Builds an ordered list of regions from pointer input and hands it to subscribers. PointerDown
 * puts in the first region, Update appends others while the list is not empty, and PointerUp may
 * add the drop region, reports the list and clears it. All three find the region under the pointer
 * with GetRegionWithRange. A non-empty _dragRegions is what marks a running drag. The press and
 * the release also depend on GateOpen, which compares the idle sub-mode and the camera state with
 * the configured ones.
 */
#include "gameplay/Controllers/OrblingDragCollector.h"

#include <algorithm>

#include "engine/core/TypeReflection.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Transform.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/InputSystem/InputSystem.h"
#include "gameplay/Controllers/IdleSubmodeController.h"
#include "gameplay/Services/Neighbours.h"
#include "gameplay/Services/PresentationServices.h"
#include "world/Countries/RegionBattleMark.h"
#include "world/Countries/RegionTypes.h"
#include "world/Planet/CountryHandler.h"
#include "world/Services/PlanetPresentationServices.h"
#include "world/Units/UnitLoader.h"

namespace TQ::Gameplay::Controllers {

using namespace TQ::Gameplay::Services;

namespace {
constexpr float CastDistance = 100.0f;
// As the limit on release it lets a drop count anywhere on the region, while a press or a pass
// must hit within _ballRange of the middle.
constexpr float AnyPointOfRegion = 9999.0f;
// The values index EventNames, so both must keep the same order: RegionInBattleHint is 2 and gives
// "region_in_battle".
enum Hint { ChooseFactory = 0, ThisYourRegion = 1, RegionInBattleHint = 2 };
}  // namespace

const std::vector<std::string>& OrblingDragCollector::EventNames() const {
    static const std::vector<std::string> names{"choose_factory", "this_your_region", "region_in_battle"};
    return names;
}

bool OrblingDragCollector::IsFactoryRegion(const IRegion& region) { return RegionTypes::IsFactory(region); }

bool OrblingDragCollector::RegionInBattle(const IRegion& region) { return RegionBattleMark::Has(region); }

void OrblingDragCollector::Initialize(EntitySystem& system) {
    _dragRegions.clear();
    SystemHandler* systems = system.Systems();
    _camera = systems ? systems->GetSystemOfType<ICameraRaycaster>() : nullptr;
    _cameraMovement = FindNeighbour<ICameraMovementComponent>(systems);
    _cameraStateHandler = FindNeighbour<ICameraStateHandlerComponent>(systems);
    _countryHandler = TQ::Gameplay::Planet::CountryHandler::From(systems);
    system.TryGetEntityComponent<IdleSubmodeController>(_idleSubmodeController, true);
    if (auto* input = InputSystem::Instance()) {
        input->OnPointerDown += [this, input] { PointerDown(input->TouchCount()); };
        input->OnPointerUp += [this](InputType type) { PointerUp(type); };
    }
}

bool OrblingDragCollector::GateOpen() const {
    // A missing sub-mode controller counts as idle play, a missing zoom-band source as any band.
    IdleSubstate mode = _idleSubmodeController ? _idleSubmodeController->CurrentState() : IdleSubstate::IDLE;
    if (mode != _state) return false;
    return !_cameraStateHandler || _cameraStateHandler->CurrentStateName() == _cameraState;
}

bool OrblingDragCollector::IsPlayerRegion(const RegionPtr& region) const {
    if (!region || !_countryHandler || !_countryHandler->PlayerCountry()) return false;
    const auto& regions = _countryHandler->PlayerCountry()->Regions();
    // Compares pointers, not keys, so the region must be the same object the player's country
    // holds.
    return std::find(regions.begin(), regions.end(), region) != regions.end();
}

OrblingDragCollector::RegionPtr OrblingDragCollector::GetRegionWithRange(float distance) const {
    if (!_camera || !_countryHandler) return nullptr;
    auto ray = _camera->PointerRay();
    if (!ray) return nullptr;
    // The camera's pick mask keeps the water sphere out of the cast.
    auto hit = Engine::Physics::SphereCast(*ray, _ballRange, CastDistance, _camera->LayerMask());
    if (!hit) return nullptr;
    auto* border = hit->GetComponent<TQ::Gameplay::Planet::ICountryBorder>();
    if (!border) return nullptr;
    auto region = _countryHandler->GetRegionByKey(border->Key());
    if (!region) return nullptr;
    // The middle is compared in the border object's local space, so the world hit point is
    // converted first; otherwise the distance would be wrong once that object is moved, turned or
    // scaled.
    glm::vec3 local = border->Object()->transform().InverseTransformPoint(hit->point);
    return glm::distance(local, region->MiddlePosition()) < distance ? region : nullptr;
}

void OrblingDragCollector::Emit(int index, const RegionPtr& region) { _onEvent.Invoke(EventNames()[size_t(index)], Base::MakeEventArgs(region)); }

void OrblingDragCollector::PointerDown(int touchCount) {
    // Returns before the list is cleared, so a second finger neither starts a drag nor discards
    // the running one.
    if (touchCount >= 2) return;
    if (!GateOpen() || !_countryHandler || !_countryHandler->PlayerCountry()) return;
    // A release that finds the gate closed, or is of type Multi, returns without emptying the
    // list, so a new press drops whatever is left.
    _dragRegions.clear();
    auto region = GetRegionWithRange(_ballRange);
    if (!region || !IsPlayerRegion(region)) return;
    // The order of the tests picks the hint: an own region that is both no factory and in battle
    // reports "choose_factory". A factory region without army power is refused with no hint.
    if (!IsFactoryRegion(*region)) return Emit(ChooseFactory, region);
    if (RegionInBattle(*region)) return Emit(RegionInBattleHint, region);
    if (_countryHandler->Units().GetArmyPower(*region) <= 0) return;
    if (_battleModeFromBall) _onTransition.Invoke("plan_mode_on", nullptr);
    // Locked only after all refusals, so a refused press leaves the camera free to move.
    if (_cameraMovement) _cameraMovement->SetObjectLock(true);
    _dragRegions.push_back(region);
    _onDragRegionsChanged.Invoke(_dragRegions);
}

void OrblingDragCollector::Update(float, EntitySystem&) {
    if (_dragRegions.empty()) return;
    auto region = GetRegionWithRange(_ballRange);
    // Regions already listed are skipped, so resting on one does not call the listeners every
    // frame. Sliding from A to B, back over A and on to C gives A, B, C.
    if (!region || std::find(_dragRegions.begin(), _dragRegions.end(), region) != _dragRegions.end()) return;
    // IsPlayerRegion is false without a country handler, which also guards the Units call below.
    if (!IsPlayerRegion(region) || !IsFactoryRegion(*region) || RegionInBattle(*region)) return;
    if (_countryHandler->Units().GetArmyPower(*region) <= 0) return;
    _dragRegions.push_back(region);
    _onDragRegionsChanged.Invoke(_dragRegions);
}

void OrblingDragCollector::PointerUp(InputType type) {
    // The lock goes first: a mode change during the press must not leave the camera locked.
    if (_cameraMovement && _cameraMovement->IsObjectLocked()) _cameraMovement->SetObjectLock(false);
    if (!GateOpen()) return;
    if (type == InputType::Multi) return;
    // Sent only when a drag has begun, as the counterpart of the "plan_mode_on" from PointerDown.
    if (_battleModeFromBall && !_dragRegions.empty()) _onTransition.Invoke("plan_mode_off", nullptr);
    if (!_countryHandler || !_countryHandler->PlayerCountry()) return;
    if (auto drop = GetRegionWithRange(AnyPointOfRegion)) {
        const bool own = IsPlayerRegion(drop);
        const bool listed = std::find(_dragRegions.begin(), _dragRegions.end(), drop) != _dragRegions.end();
        if (own && !_dragRegions.empty() && !listed) Emit(ThisYourRegion, drop);
        const auto& white = OUT_REGION_WHITE_LIST;
        // An own region is accepted only while in battle. For a foreign one an empty white list
        // admits any key, and a filled one just the keys it holds.
        bool accepted = own ? RegionInBattle(*drop)
                            : (white.empty() || std::find(white.begin(), white.end(), drop->Key()) != white.end());
        if (!listed && drop->Explored() && accepted) _dragRegions.push_back(drop);
    }
    // Both callbacks run on every release that gets this far, even without a drag, so listeners
    // must handle an empty list or one with the drop region alone.
    _onDragRegionsChanged.Invoke(_dragRegions);
    _onDragStopped.Invoke(_dragRegions);
    // Cleared after the callbacks, which receive this very list by reference; a listener that
    // needs it later has to copy it.
    _dragRegions.clear();
}

void OrblingDragCollector::CollectRegions(const RegionPtr& startRegion, const RegionPtr& endRegion) {
    // Neither the gate nor ownership, battle or exploration is checked on this path, so the caller
    // answers for the pair. _dragRegions is untouched and InDrag does not change.
    if (_onDragStopped.Empty()) return;
    RegionList list{startRegion, endRegion};
    _onDragStopped.Invoke(list);
}

void OrblingDragCollector::Reflect(Engine::TypeBuilder<OrblingDragCollector>& t) {
    t.Field("_cameraState", &OrblingDragCollector::_cameraState)
        .Field("_battleModeFromBall", &OrblingDragCollector::_battleModeFromBall)
        .Field("_ballRange", &OrblingDragCollector::_ballRange)
        .Custom([](OrblingDragCollector& c, const Engine::Json& fields) {
            // The enum is stored as an integer in the data; a missing or non-integer value keeps
            // the current sub-mode, IDLE by default.
            auto it = fields.find("_state");
            if (it != fields.end() && it->is_number_integer()) c._state = IdleSubstate(it->get<int>());
        });
}

}  // namespace TQ::Gameplay::Controllers

ENGINE_TYPE(TQ::Gameplay::Controllers::OrblingDragCollector, "TQ.Gameplay.Controllers.OrblingDragCollector", IEntityComponentInit,
            IEntityComponentUpdate, TQ::GameStates::IGameStateTransition, TQ::Gameplay::Base::IEventCreator);
