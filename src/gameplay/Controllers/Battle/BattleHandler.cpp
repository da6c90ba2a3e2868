/*
 * Fights out the routes held by the funnel handler. FunnelsChanged compares each new route list
 * with the stored records, starting, re-aiming or ending fights, while Update takes troops from
 * the start regions and applies them to the targets as damage or reinforcement. _funnelBattles
 * owns one record per route, _funnelIndex finds it by address, and _battles groups the attackers
 * by target region. A route that runs dry goes through ResultCheck, which may conquer the target.
 * Events can make listeners change the routes again, so the code works on copies and looks records
 * up afresh afterwards. Damage needs an active game state, whereas list changes are handled in any
 * state.
 */
#include "gameplay/Controllers/Battle/BattleHandler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/TypeReflection.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/GameStateSystem/GameStateHandler.h"
#include "gameplay/Controllers/FunnelHandler.h"
#include "gameplay/Controllers/SystemArmyGate.h"
#include "gameplay/Services/Neighbours.h"
#include "gameplay/Services/PresentationServices.h"
#include "world/Countries/Conquer.h"
#include "world/Countries/RegionBattleMark.h"
#include "world/Countries/RegionTroops.h"
#include "world/Countries/RegionTypes.h"
#include "world/Planet/CountryHandler.h"
#include "world/Planet/PlanetSystem.h"
#include "world/Planet/SelectionFilter.h"
#include "world/Units/UnitLoader.h"

namespace TQ::Gameplay::Controllers {

using Base::FunnelBattleData;
using Base::FunnelPtr;
using Base::RegionBattleData;

// Clears all fights before subscribing, so nothing from an earlier run mixes with the new route
// list. Without a system handler it stops there and the handler stays inactive.
void BattleHandler::Initialize(EntitySystem& system) {
    _funnelBattles.clear();
    _funnelIndex.clear();
    _battles.clear();
    _cacheFunnelsToRemove.clear();
    _currentState.clear();
    _active = false;
    SystemHandler* systems = system.Systems();
    _systems = systems;
    if (!systems) return;
    if (SystemHandlerExtension::TryGetEntitySystemComponent(*systems, _funnelHandler) && _funnelHandler)
        _funnelHandler->SubscribeOnFunnelsChanged([this](const FunnelList& list) { FunnelsChanged(list); });
    TQ::GameStates::GameStateHandler::Subscribe(systems, [this](const std::string& s) { GameStateChanged(s); });
    _cameraAnimationComponent = Services::FindNeighbour<Services::ICameraAnimationComponent>(systems);
    _countryHandler = TQ::Gameplay::Planet::CountryHandler::From(systems);
    auto* planet = systems->GetSystemOfType<TQ::Gameplay::Planet::PlanetSystem>();
    _planetUnits = planet ? &planet->Units() : nullptr;
}

bool BattleHandler::Active() const { return _active; }

// Listeners are told on every state change, even when the active flag keeps its value.
void BattleHandler::GameStateChanged(const std::string& state) {
    _currentState = state;
    _active = std::find(_states.begin(), _states.end(), state) != _states.end();
    OnBattlesUpdateActive.Invoke(_active);
}

bool BattleHandler::InBattle(const RegionPtr& region) const {
    if (!region) return false;
    for (const auto& e : _funnelBattles) {
        if (e.funnel->StartRegion() == region || e.funnel->EndRegion() == region) return true;
        // While a route is being dragged its end can already point elsewhere, yet the region it
        // was armed against still counts as in battle.
        if (e.data->armed && e.data->DefenderRegion == region) return true;
    }
    return false;
}

const FunnelBattleData* BattleHandler::BattleData(const FunnelPtr& funnel) const { return Record(funnel); }

// The index holds plain pointers to records owned by _funnelBattles. They stay valid when that
// vector grows, because only the owning pointers move; TakeRecord erases from both containers
// together.
BattleHandler::BattleRecord* BattleHandler::Record(const FunnelPtr& funnel) const {
    auto it = _funnelIndex.find(funnel.get());
    return it == _funnelIndex.end() ? nullptr : it->second;
}

const BattleHandler::Attackers* BattleHandler::Battle(const RegionPtr& target) const {
    for (const auto& t : _battles)
        if (t.target == target) return &t.attackers;
    return nullptr;
}

BattleHandler::TargetEntry* BattleHandler::Target(const RegionPtr& region) {
    for (auto& t : _battles)
        if (t.target == region) return &t;
    return nullptr;
}

// Also disarms the routes aimed at the region, so Update deals no more damage through them until a
// later list change arms them again.
void BattleHandler::RemoveTarget(const RegionPtr& region) {
    std::erase_if(_battles, [&](const TargetEntry& t) { return t.target == region; });
    for (const auto& e : _funnelBattles)
        if (e.data->DefenderRegion == region) e.data->armed = false;
}

void BattleHandler::MarkTarget(const RegionPtr& region) { RegionBattleMark::Set(*region); }

// Passes the record to the caller and forgets the route. Null means that the route has ended
// already, which callers use to avoid reporting its end twice.
std::unique_ptr<BattleHandler::BattleRecord> BattleHandler::TakeRecord(const FunnelPtr& funnel) {
    auto it = std::find_if(_funnelBattles.begin(), _funnelBattles.end(), [&](const FunnelEntry& e) { return e.funnel == funnel; });
    if (it == _funnelBattles.end()) return nullptr;
    auto data = std::move(it->data);
    _funnelBattles.erase(it);
    _funnelIndex.erase(funnel.get());
    return data;
}

bool BattleHandler::IsPlayerRegion(const RegionPtr& region) const {
    if (!region || !_countryHandler || !_countryHandler->PlayerCountry()) return false;
    const auto& regions = _countryHandler->PlayerCountry()->Regions();
    return std::find(regions.begin(), regions.end(), region) != regions.end();
}

bool BattleHandler::HasArmy(const RegionPtr& region) { return region && RegionTroops::Has(*region); }

// Call this after the route's record has been taken or re-aimed; before that, the route itself
// would still count as a battle and the mark would stay.
void BattleHandler::ClearMarkIfFree(const RegionPtr& region) {
    if (region && !InBattle(region)) RegionBattleMark::Clear(*region);
}

// Angle in degrees between two positions seen from the origin, so (1,0,0) and (0,1,0) give 90. A
// vector of practically zero length gives 0 instead of a division by zero, and the clamp stops
// rounding from pushing acos outside its domain.
float BattleHandler::ArcAngle(const glm::vec3& a, const glm::vec3& b) {
    double root = std::sqrt(double(glm::dot(a, a)) * double(glm::dot(b, b)));
    if (root < 1e-15) return 0.0f;
    return float(std::acos(std::clamp(double(glm::dot(a, b)) / root, -1.0, 1.0)) * 57.29578);
}

// Works in a fixed order: vanished routes, targets without routes, new or changed routes, and last
// the routes whose start has no troops. Ending old fights first keeps their marks and attackers
// out of the new ones.
void BattleHandler::FunnelsChanged(const FunnelList& liveList) {
    // Listeners may change the route list while this runs: walk a snapshot, and stop once a
    // listener's change has run a newer pass.
    const FunnelList list = liveList;
    // If this pass is number 5 and a listener's change starts number 6, the outer pass sees the
    // difference after the event and leaves the rest to the newer one.
    const unsigned pass = ++_changeCount;
    auto superseded = [&] { return _changeCount != pass; };
    auto inList = [&](const FunnelPtr& f) { return std::find(list.begin(), list.end(), f) != list.end(); };

    // Collected first, because TakeRecord erases from the vector being searched.
    std::vector<FunnelPtr> gone;
    for (const auto& e : _funnelBattles)
        if (!inList(e.funnel)) gone.push_back(e.funnel);
    for (const auto& funnel : gone) {
        auto data = TakeRecord(funnel);
        if (!data) continue;  // ended by a listener's change already
        RegionPtr start = funnel->StartRegion();
        RegionPtr defender = data->DefenderRegion;
        bool still = InBattle(defender);
        if (!still && defender) RegionBattleMark::Clear(*defender);
        ClearMarkIfFree(start);
        // A route between two regions of the player is reported as over even if other routes still
        // fight there.
        OnFunnelBattleEnd.Invoke(start, defender, IsPlayerRegion(start) && IsPlayerRegion(defender) ? false : still);
        if (superseded()) return;
    }

    std::vector<RegionPtr> ended;
    for (const auto& t : _battles)
        if (std::none_of(list.begin(), list.end(), [&](const FunnelPtr& f) { return f->EndRegion() == t.target; })) ended.push_back(t.target);
    for (const auto& target : ended) {
        TargetEntry* entry = Target(target);
        if (!entry) continue;
        // Moved out because RemoveTarget destroys the entry, while the end event still needs the
        // attackers.
        Attackers attackers = std::move(entry->attackers);
        RegionPtr attacker = attackers.empty() ? nullptr : attackers.front().AttackerRegion();
        // Gone before the event, so a listener's change cannot end it a second time.
        RemoveTarget(target);
        ClearMarkIfFree(target);
        OnBattleEnd.Invoke(attacker, target, attackers, false);
        if (superseded()) return;
    }

    // Routes from a region that lost its troops cannot fight; they end without conquest.
    std::vector<FunnelPtr> broken;
    // Routes without troops at their start are only noted here. Removing them at once would
    // re-enter this function in the middle of the loop.
    for (const auto& r : list) {
        const RegionPtr start = r->StartRegion();
        const RegionPtr end = r->EndRegion();
        if (!HasArmy(start)) {
            broken.push_back(r);
            continue;
        }
        if (end) {
            if (TargetEntry* entry = Target(end)) {
                auto& attackers = entry->attackers;
                // A start region is listed once per target, so repeated passes do not announce it
                // again.
                bool joined = std::any_of(attackers.begin(), attackers.end(), [&](const RegionBattleData& d) { return d.AttackerRegion() == start; });
                if (!joined) {
                    MarkTarget(end);
                    attackers.emplace_back(start);
                    // Listeners get a copy, because a change they make can move or erase the entry
                    // in _battles while the event is still running.
                    Attackers copy = attackers;
                    OnBattleUpdate.Invoke(end, copy);
                    if (superseded()) return;
                }
            } else {
                _battles.push_back(TargetEntry{end, Attackers{RegionBattleData(start)}});
                Attackers copy = _battles.back().attackers;
                OnBattleStart.Invoke(end, copy);
                if (superseded()) return;
            }
        }
        if (BattleRecord* data = Record(r)) {
            if (!end) continue;
            RegionPtr previous = data->DefenderRegion;
            data->DamageDistanceDelay = ArcAngle(start->MiddlePosition(), end->MiddlePosition()) * _damageDistanceDelayMultiplier;
            data->DefenderRegion = end;
            // The tick can only shrink here. With a multiplier of 0.1, a start power of 200 gives
            // 20 at creation, and a target power of 50 then lowers it to 5; a stronger target
            // later does not raise it again.
            data->TickDamage = std::min(data->TickDamage, _tickDamageMultiplier * Units().GetArmyPower(*end));
            data->IsSupport = IsPlayerRegion(end) && IsPlayerRegion(start);
            data->armed = true;
            MarkTarget(end);
            // Comes after the record points to the new target, or the old one would still count as
            // in battle through this very route.
            if (previous != end) ClearMarkIfFree(previous);
            OnFunnelBattleStart.Invoke(start, end);
            if (superseded()) return;
        } else {
            auto record = std::make_unique<BattleRecord>();
            record->IsSupport = false;
            record->DefenderRegion = end;
            record->DamageDistanceDelay = 100000.0f;
            record->DamageGenerationDelay = _damageGenerationDelay;
            record->InGate = std::make_unique<SystemArmyGate>(start, Units());
            record->TickDamage = Units().GetArmyPower(*start) * _tickDamageMultiplier;
            // A route that comes complete is armed with its first change (its target's battle
            // started above).
            if (end) {
                record->armed = true;
                MarkTarget(end);
            }
            // The address is taken before the move and stays valid, since moving a unique_ptr
            // leaves the record where it is.
            _funnelIndex[r.get()] = record.get();
            _funnelBattles.push_back(FunnelEntry{r, std::move(record)});
        }
    }
    // A route the funnel handler still knows is removed there, and the resulting list change ends
    // its record and reports it. A newer pass then deals with the remaining broken routes as well.
    // Only a route the handler no longer knows is ended directly.
    for (const auto& r : broken) {
        if (_funnelHandler && _funnelHandler->FunnelExist(r)) {
            _funnelHandler->RemoveFunnel(r);
        } else if (auto data = TakeRecord(r)) {
            ClearMarkIfFree(data->DefenderRegion);
            ClearMarkIfFree(r->StartRegion());
            OnFunnelBattleEnd.Invoke(r->StartRegion(), data->DefenderRegion, InBattle(data->DefenderRegion));
        }
        if (superseded()) return;
    }
}

// Lets every armed route pay and strike, and gathers those that are finished. They are ended after
// the loop, because ending one changes _funnelBattles.
void BattleHandler::Update(float delta, EntitySystem&) {
    _cacheFunnelsToRemove.clear();
    if (!_active) return;
    for (auto& entry : _funnelBattles) {
        const FunnelPtr& r = entry.funnel;
        BattleRecord& d = *entry.data;
        // Damage goes to the region the route was armed against. An open route, or one a
        // drag has pointed elsewhere since, waits for the route-list change that settles it.
        const RegionPtr& target = d.DefenderRegion;
        if (!d.armed || !target || r->EndRegion() != target) continue;
        d.DamageDistanceDelay -= delta;
        d.DamageGenerationDelay -= delta;
        // A delay of exactly 0 still waits: starting at 1 with steps of 0.25, the first payment
        // falls in the fifth update.
        if (d.DamageGenerationDelay >= 0.0f) continue;

        // Asks for at least the minimum, so a weak army is used up in finite steps: a tick of 0.3
        // with a minimum of 1 asks for 1.
        if (RegionArmyData* paid = d.InGate->GetArmy(std::max(_minTickDamage, d.TickDamage))) {
            // A plain strength: its amount is the power paid.
            d.DamageQueue.push_back(RegionTroops::Units(*paid));
            d.DamageGenerationDelay = _damageGenerationDelay;
        } else if (d.DamageQueue.empty()) {
            _cacheFunnelsToRemove.push_back(r);
        }

        // No troop record, or no entry with units left: the route ends.
        if (!RegionTroops::HasUnits(*target)) {
            _cacheFunnelsToRemove.push_back(r);
            continue;
        }
        if (d.DamageQueue.empty()) continue;
        float v = d.DamageQueue.front();
        d.DamageQueue.pop_front();
        float left = d.IsSupport ? RegionTroops::SilentReinforce(*target, v) : RegionTroops::SilentDamage(*target, v);
        if (left <= 0.0f) _cacheFunnelsToRemove.push_back(r);
    }
    if (_cacheFunnelsToRemove.empty()) return;
    // Ending routes re-enters FunnelsChanged; walk a copy.
    const std::vector<FunnelPtr> toRemove = _cacheFunnelsToRemove;
    // A route can be listed twice in one update, for instance when both its attacker and its
    // target are empty. The tests below keep the result check from running for it again.
    for (const auto& r : toRemove) {
        if (!_funnelHandler) {
            if (Record(r)) ResultCheck(r);
            continue;
        }
        // The result is checked before the route is removed; the other way round, the list change
        // would drop the record as a plain end and the target could never be conquered.
        if (_funnelHandler->FunnelExist(r)) ResultCheck(r);
        _funnelHandler->RemoveFunnel(r);
    }
}

// Decides the outcome of one finished route, conquers if due, then drops the record and reports
// the end.
void BattleHandler::ResultCheck(const FunnelPtr& funnel) {
    BattleRecord* data = Record(funnel);
    if (!data) return;  // ended already
    RegionPtr start = funnel->StartRegion();
    RegionPtr end = data->DefenderRegion;
    // A reinforcement never conquers, and neither does a route whose regions lost their troops.
    bool conquest = end && data->armed && !data->IsSupport && HasArmy(start) && HasArmy(end) && Units().GetArmyPower(*end) <= 0.0f;
    if (conquest) Conquer(start, end, funnel);
    // A listener inside the conquest may have ended the route already.
    if (!TakeRecord(funnel)) return;
    // No route may leave a stale mark, whatever way it ended.
    ClearMarkIfFree(end);
    ClearMarkIfFree(start);
    // The check runs after a possible conquest, so a region the player has just taken already
    // counts as the player's and is reported as no longer in battle.
    if (IsPlayerRegion(start) && IsPlayerRegion(end)) OnFunnelBattleEnd.Invoke(start, end, false);
    else OnFunnelBattleEnd.Invoke(start, end, InBattle(end));
}

// Hands the region to the attacker's country, then ends the other routes against it. The finishing
// route is left alone, because ResultCheck still has to take its record.
void BattleHandler::Conquer(const RegionPtr& start, const RegionPtr& end, const FunnelPtr& funnel) {
    if (!_countryHandler) return;
    // Both owners are looked up before the switch; afterwards the region would no longer lead to
    // the defender.
    auto attacker = _countryHandler->GetCountryByRegion(start);
    auto defender = _countryHandler->GetCountryByRegion(end);
    _countryHandler->RegionChangeRequest(start, end, attacker, defender);
    // The defender's troops, region type and battle mark are removed before the handover, so the
    // new owner does not inherit them.
    RegionTroops::Remove(*end);
    RegionTypes::Remove(*end);
    RegionBattleMark::Clear(*end);
    _countryHandler->SwitchRegion(defender, end, attacker, false);
    _countryHandler->ApplyRegionChanges(BattleResult(false, {}, {}, start, end, attacker, defender));
    _countryHandler->Deselect();
    if (attacker) _countryHandler->SelectCountryAndRegion(attacker->Key(), end->Key());
    if (_cameraAnimationComponent) {
        _cameraAnimationComponent->Zoomed();
        _cameraAnimationComponent->ShowPoint(end->MiddlePosition(), 0.0f, nullptr);
    }
    // The cast gives null for a region without rebellion data, which then skips the reset.
    if (auto rebellion = std::dynamic_pointer_cast<RebellionData>(end->GetMetaData(RegionMetaData::Rebellion))) rebellion->CurrentProgress = 0;
    // Copied first, since each removal re-enters FunnelsChanged and erases from _funnelBattles.
    std::vector<FunnelPtr> others;
    for (const auto& e : _funnelBattles)
        if (e.funnel != funnel && e.funnel->EndRegion() == end) others.push_back(e.funnel);
    for (const auto& f : others)
        if (_funnelHandler) _funnelHandler->RemoveFunnel(f);
    if (auto* filters = TQ::Gameplay::Planet::SelectionFilter::Of(_systems)) filters->TriggerChangeEvent();
    // Looked up only now, because the removals above may already have ended this battle. Removing
    // the entry before the event keeps a listener's list change from ending it a second time.
    if (TargetEntry* entry = Target(end)) {
        Attackers attackers = entry->attackers;
        RemoveTarget(end);
        OnBattleEnd.Invoke(start, end, attackers, true);
    }
}

void BattleHandler::Reflect(Engine::TypeBuilder<BattleHandler>& t) {
    t.Field("_states", &BattleHandler::_states)
        .Field("_minTickDamage", &BattleHandler::_minTickDamage)
        .Field("_tickDamageMultiplier", &BattleHandler::_tickDamageMultiplier)
        .Field("_damageGenerationDelay", &BattleHandler::_damageGenerationDelay)
        .Field("_damageDistanceDelayMultiplier", &BattleHandler::_damageDistanceDelayMultiplier);
}

}  // namespace TQ::Gameplay::Controllers

ENGINE_TYPE(TQ::Gameplay::Controllers::BattleHandler, "TQ.Gameplay.Controllers.BattleHandler", IEntityComponentInit, IEntityComponentUpdate,
            TQ::GameStates::IGameStateTransition);
