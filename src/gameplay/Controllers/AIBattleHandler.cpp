/*
 * Counts down a random wait while the game is in the configured state, then sends one randomly
 * chosen region of another country against the player. An attack swaps the target's troops for a
 * temporary record, is listed in _aiBattles and gets a route from the funnel handler. Update calls
 * off attacks that have weakened, and FunnelBattleEnd settles the target's troops once the battle
 * handler reports the route's end. That report can arrive while Update is still removing the
 * route, so both places may take the same attack off the list. Initialize has to run first,
 * because it finds the other handlers and subscribes to their events.
 */
#include "gameplay/Controllers/AIBattleHandler.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "framework/Dev/DevTools.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/GameStateSystem/GameStateHandler.h"
#include "framework/UI/Base/UIService.h"
#include "gameplay/Controllers/Battle/BattleHandler.h"
#include "gameplay/Controllers/FunnelHandler.h"
#include "gameplay/Controllers/OrblingDragCollector.h"
#include "gameplay/Controllers/SystemArmyGate.h"
#include "gameplay/Services/ScreensServices.h"
#include "world/Countries/CountryExceptor.h"
#include "world/Countries/RegionTroops.h"
#include "world/Countries/RegionTypes.h"
#include "world/Planet/CountryHandler.h"
#include "world/Units/UnitLoader.h"
#include "engine/core/TypeReflection.h"

namespace TQ::Gameplay::Controllers {

using TQ::Gameplay::Planet::CountryHandler;

namespace {
// The pool must not be empty, since an empty one has no valid index; StartAttack returns early
// before each call that could pass one.
template <class T>
const T& PickOne(const std::vector<T>& pool) {
    return pool[size_t(Engine::Random::Global().Range(0, int(pool.size())))];
}
}  // namespace

void AIBattleHandler::Initialize(EntitySystem& system) {
    _aiBattles.clear();
    _toRemove.clear();
    SystemHandler* systems = system.Systems();
    if (systems) {
        SystemHandlerExtension::TryGetEntitySystemComponent(*systems, _battleHandler);
        SystemHandlerExtension::TryGetEntitySystemComponent(*systems, _funnelHandler);
        SystemHandlerExtension::TryGetEntitySystemComponent(*systems, _dragCollector);
        SystemHandlerExtension::TryGetEntitySystemComponent(*systems, _gameStateHandler);
        _countryHandler = CountryHandler::From(systems);
        if (auto* ui = systems->GetSystemOfType<TQ::UI::UIService>()) {
            // The developer button exists only where the developer tools do.
            if (TQ::Gameplay::Dev::DevTools::InAuthoringEnvironment())
                if (auto* button = ui->GetElementByType<Services::ITestAIButton>()) button->SubscribeOnClick([this] { StartNextAttack(); });
            _aggressionPanel = ui->GetElementByType<Services::IEnemyRegionAggressionPanel>();
            // The interface pointer alone cannot tell whether the panel still exists, so its
            // component side is kept as a weak reference and tested before Show is called.
            _aggressionPanelObject = dynamic_cast<Engine::Component*>(_aggressionPanel);
        }
    }
    if (_battleHandler)
        _battleHandler->OnFunnelBattleEnd += [this](const RegionPtr& s, const RegionPtr& e, bool still) { FunnelBattleEnd(s, e, still); };
    if (_gameStateHandler) {
        // The start state was announced before this host booted.
        _currentState = _gameStateHandler->CurrentState();
        _gameStateHandler->OnGameStateChanged += [this](const std::string& state) { GameStateChanged(state); };
    }
    ResetAITimer();
}

void AIBattleHandler::ResetAITimer() { _aiAttackTimer = Engine::Random::Global().Range(_aiBattleTime.x, _aiBattleTime.y); }

// Outside the configured state neither the strength check nor the timer runs, so the wait resumes
// where it stopped. StartNextAttack sets the timer to 0, and the subtraction further down then
// makes this same update launch the attack.
void AIBattleHandler::Update(float delta, EntitySystem&) {
    if (_currentState != _stateUpdate) return;
    if (TQ::Gameplay::Dev::DevTools::InAuthoringEnvironment() && Engine::Input::GetKeyDown(Engine::KeyCode::M)) StartNextAttack();

    _toRemove.clear();
    for (const auto& battle : _aiBattles) {
        const auto& troops = battle->AttackerArmyData;
        // Only the first troop entry counts as the attacker's remaining strength. With a base
        // power of 100 and a share of 0.9 the attack is called off once that amount drops below
        // 90. A missing or empty record counts as 0, which is always below the limit because
        // StartAttack demands a power above 1.
        float first = troops && !troops->Data.empty() ? troops->Data.front().Amount : 0.0f;
        if (first < battle->AttackerBasePower * _stopAttackArmyPercent) _toRemove.push_back(battle);
    }
    // The attacks are gathered first because RemoveFunnel can lead to FunnelBattleEnd, which
    // erases from _aiBattles and would break a loop running over it. The shared pointers in
    // _toRemove keep each attack alive meanwhile, and erasing one that has already left the list
    // does nothing.
    for (const auto& battle : _toRemove) {
        // Ending the routes calls FunnelBattleEnd before the attack leaves the list here.
        if (_funnelHandler) _funnelHandler->RemoveFunnel(battle->StartRegion, battle->EndRegion, true);
        std::erase(_aiBattles, battle);
    }
    if (!_toRemove.empty()) BattlesChangedNow();

    _aiAttackTimer -= delta;
    // The timer restarts even when StartAttack finds nobody to send, so a failed attempt costs a
    // full new wait instead of being retried on each update.
    if (_aiAttackTimer <= 0.0f) {
        StartAttack();
        ResetAITimer();
    }
}

// Compares by pointer identity, so the answer follows the country's current region list and
// changes as soon as a region switches owner.
bool AIBattleHandler::IsPlayerRegion(const RegionPtr& region) const {
    if (!region || !_countryHandler || !_countryHandler->PlayerCountry()) return false;
    const auto& regions = _countryHandler->PlayerCountry()->Regions();
    return std::find(regions.begin(), regions.end(), region) != regions.end();
}

bool AIBattleHandler::RouteTouches(const RegionPtr& region) const {
    if (!_funnelHandler) return false;
    const auto& funnels = _funnelHandler->Funnels();
    return std::any_of(funnels.begin(), funnels.end(), [&](const auto& f) { return f->StartRegion() == region || f->EndRegion() == region; });
}

// Narrows the choice step by step: country, start region, target. Every early return comes before
// anything is changed. A player with fewer than two regions is not attacked.
void AIBattleHandler::StartAttack() {
    if (!_countryHandler || !_funnelHandler) return;
    const CountryPtr player = _countryHandler->PlayerCountry();
    if (!player || player->Regions().size() < 2) return;

    std::vector<CountryPtr> attackers;
    for (const auto& c : _countryHandler->Countries()) {
        if (c == player || _countryHandler->Exceptor().IsBlacklisted(*c)) continue;
        const auto& regions = c->Regions();
        if (std::any_of(regions.begin(), regions.end(), [](const RegionPtr& r) { return RegionTroops::Has(*r); })) attackers.push_back(c);
    }
    if (attackers.empty()) return;
    const CountryPtr attacker = PickOne(attackers);

    std::vector<RegionPtr> starts;
    // A region that is already at either end of a route is passed over, and so is one with a power
    // of 1 or less. If no region of the chosen country qualifies, the attempt ends without trying
    // another country.
    for (const auto& r : attacker->Regions())
        if (!(_battleHandler && _battleHandler->InBattle(r)) && RegionTroops::Has(*r) && _countryHandler->Units().GetArmyPower(*r) > 1.0f) starts.push_back(r);
    if (starts.empty()) return;
    const RegionPtr start = PickOne(starts);

    auto targets = _countryHandler->GetClosestRegionsTo(start, player);
    if (!targets || targets->empty()) return;
    const RegionPtr target = targets->front();

    // The target gets its fight troops before the route exists, so the battle handler finds them
    // in place when the route reaches it.
    auto defence = SetUpTargetTroops(start, target);

    // A start region has at most one record; if it is already listed, the route is still requested
    // but no second record is made. The record is added before the route, so an end reported
    // straight away can find it.
    bool recorded = std::any_of(_aiBattles.begin(), _aiBattles.end(), [&](const auto& b) { return b->StartRegion == start; });
    if (!recorded) {
        auto battle = std::make_shared<BattleData>();
        battle->AttackerCountry = attacker;
        battle->DefenderCountry = player;
        battle->StartRegion = start;
        battle->EndRegion = target;
        battle->DefenderArmyData = defence;
        battle->AttackerArmyData = RegionTroops::Of(*start);
        // Fixed at the start of the attack; Update measures later losses against this value.
        battle->AttackerBasePower = _countryHandler->Units().GetArmyPower(*start);
        _aiBattles.push_back(std::move(battle));
        BattlesChangedNow();
    }
    _funnelHandler->AddFunell(start, target);
    if (_dragCollector) _dragCollector->CollectRegions(start, target);
    if (_aggressionPanel && _aggressionPanelObject) _aggressionPanel->Show();
}

// Builds the record the target fights with and puts it in front of the saved one. A target with
// troops fights with what the gate pays out for its whole power, while one without any gets a
// scaled copy of the attacker's troops.
std::shared_ptr<RegionArmyData> AIBattleHandler::SetUpTargetTroops(const RegionPtr& start, const RegionPtr& target) const {
    std::shared_ptr<RegionArmyData> defence;
    auto live = RegionTroops::Of(*target);
    // A stand-in already in front of the saved troops (a second attack on the region):
    // the saved record holds the troops from before the first one.
    bool standIn = live && live != RegionTroops::Saved(*target);
    auto beforeAttack = live && !standIn ? RegionArmyData::CopyFrom(*live) : nullptr;
    if (live) {
        SystemArmyGate gate(target, _countryHandler->Units());
        RegionArmyData* paid = gate.GetArmy(_countryHandler->Units().GetArmyPower(*target));
        // Nothing paid: an empty record, which falls at the first payment due.
        defence = paid ? RegionArmyData::CopyFrom(*paid) : std::make_shared<RegionArmyData>();
    } else {
        defence = std::make_shared<RegionArmyData>();
        // With the default share of 0.25, an attacking entry of 40 units gives the defender 10 of
        // the same key and level. If the attacker has no record either, the defence stays empty.
        if (auto attackers = RegionTroops::Of(*start))
            for (const auto& e : attackers->Data) defence->Data.emplace_back(e.ArmyKey, e.Amount * _copyArmyPercent, e.Level);
    }
    // The gate emptied the live record; what is saved stays the troops before the attack, so
    // quitting mid-attack loses nothing.
    if (beforeAttack) RegionTroops::Replace(*target, beforeAttack, false);
    RegionTroops::Replace(*target, defence, true);
    return defence;
}

// Acts only on routes that match a listed attack at both ends, so the player's own routes pass
// through without effect. _countryHandler needs no test, because attacks are listed only by
// StartAttack, which requires it.
void AIBattleHandler::FunnelBattleEnd(const RegionPtr& startRegion, const RegionPtr& endRegion, bool stillInBattle) {
    auto it = std::find_if(_aiBattles.begin(), _aiBattles.end(),
                           [&](const auto& b) { return b->StartRegion == startRegion && b->EndRegion == endRegion; });
    if (it == _aiBattles.end()) return;
    // A copy of the shared pointer, because the region reference below points into the attack and
    // must outlive its removal from the list.
    const auto battle = *it;
    const RegionPtr& region = battle->EndRegion;
    // Power has to be read before Remove takes the troops away. Ownership tells the outcome: on a
    // conquest the battle handler switches the region to its new country before it reports the
    // route's end.
    const float power = _countryHandler->Units().GetArmyPower(*region);
    const bool kept = IsPlayerRegion(region);
    // Routes ended in the same change as this one (a called-off attack takes the player's
    // reinforcements along) do not keep the region in battle.
    if (stillInBattle && !RouteTouches(region)) stillInBattle = false;

    if (!stillInBattle) {
        RegionTroops::Remove(*region);
        if (kept && RegionTypes::IsFactory(*region)) {
            RebuildFactoryTroops(*region, power);
        } else if (!kept) {
            // A lost region is given a single enemy entry with an amount of 0, and this record is
            // saved. The attack is still listed while the region-lost listeners run.
            auto lost = std::make_shared<RegionArmyData>();
            lost->Data.emplace_back(RegionArmyData::EnemyKey, 0.0f, 1);
            RegionTroops::Replace(*region, lost, false);
            _onRegionLost.Invoke(battle->StartRegion, battle->EndRegion, battle->AttackerCountry, battle->DefenderCountry);
        }
    } else if (auto troops = RegionTroops::Of(*region); troops && troops != RegionTroops::Saved(*region)) {
        // The region goes on with the attack's troops: from now on they are what is saved.
        RegionTroops::Replace(*region, troops, false);
    }
    std::erase(_aiBattles, battle);
    BattlesChangedNow();
}

// Fills each factory's army to its maximum count, then wears all entries down together until the
// region is weaker than it was at the end of the fight. Buildings that are unknown, are no factory
// or name an unknown army add nothing.
void AIBattleHandler::RebuildFactoryTroops(IRegion& region, float power) const {
    const auto& buildings = _countryHandler->Units().BuildingsDictionary();
    const auto& armies = _countryHandler->Units().ArmiesDictionary();
    auto troops = std::make_shared<RegionArmyData>();
    for (const auto& building : region.Buildings()) {
        auto type = buildings.find(building->Key());
        if (type == buildings.end()) continue;
        auto* factory = dynamic_cast<GenerationFactoryData*>(type->second.get());
        if (!factory) continue;
        auto army = armies.find(factory->ArmyKey());
        if (army == armies.end() || !army->second) continue;
        troops->Data.emplace_back(army->second->Key(), float(factory->MaxUnitsCount()), 1);
        // Placed inside the loop so that a region whose buildings yield no army is not given an
        // empty record.
        RegionTroops::Replace(region, troops, false);
    }
    // One unit less per entry and pass, until at most 90 % of what was left; at least one pass.
    do {
        bool lowered = false;
        // For example, entries of 10 and 6 with a power of 1 per unit and a final power of 10 must
        // come down to 9 or less: the totals run 16, 14, 12, 10, 8, leaving 6 and 2.
        for (auto& e : troops->Data)
            if (e.Amount > 0) {
                e.Amount -= 1;
                lowered = true;
            }
        // Ends the loop when every entry is at 0 or there are none; otherwise a power that stays
        // above the limit would keep it running forever.
        if (!lowered) break;
    } while (_countryHandler->Units().GetArmyPower(region) > 0.9f * power);
}

void AIBattleHandler::Reflect(Engine::TypeBuilder<AIBattleHandler>& t) {
    t.Field("_copyArmyPercent", &AIBattleHandler::_copyArmyPercent)
        .Field("_stopAttackArmyPercent", &AIBattleHandler::_stopAttackArmyPercent)
        .Field("_stateUpdate", &AIBattleHandler::_stateUpdate)
        .Custom([](AIBattleHandler& h, const Engine::Json& fields) {
            auto it = fields.find("_aiBattleTime");
            // Each bound falls back separately, so an object holding only x = 60 gives a range of
            // 60 to 180. A value that is not an object leaves the present range alone.
            if (it != fields.end() && it->is_object()) h._aiBattleTime = glm::vec2(it->value("x", 120.0f), it->value("y", 180.0f));
        });
}

}  // namespace TQ::Gameplay::Controllers

ENGINE_TYPE(TQ::Gameplay::Controllers::AIBattleHandler, "TQ.Gameplay.Controllers.AIBattleHandler", IEntityComponentInit,
            IEntityComponentUpdate);
