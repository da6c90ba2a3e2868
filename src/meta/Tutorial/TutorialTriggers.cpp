/*
 * Decides when tutorials start. Each trigger first reads its saved flag and stays idle if it is
 * set; otherwise it subscribes to game events and, once its condition holds, saves the flag and
 * calls Fire. Some do all of this in the event handler. The reorganize, nuke and booster triggers
 * only note a request there and act on it from Update, when the game state and the screens fit.
 * The last two also hand out rewards through a shared base before their tutorial begins.
 */
#include "meta/Tutorial/TutorialTriggers.h"
#include "meta/Tutorial/TutorialSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/SaveSystem/SaveLoad/SaveLoad.h"
#include "framework/SaveSystem/SaveManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "framework/GameStateSystem/GameStateHandler.h"
#include "gameplay/Controllers/AIBattleHandler.h"
#include "gameplay/Controllers/Economy/RegionTypeSelector.h"
#include "gameplay/Controllers/GameplayEventTracker.h"
#include "gameplay/Controllers/GlobalEventStatistics.h"
#include "gameplay/Controllers/IdleSubmodeController.h"
#include "gameplay/Controllers/NukeController.h"
#include "gameplay/Services/FindPanel.h"
#include "gameplay/Services/ScreensServices.h"
#include "framework/Economy/Base/IQueueTracker.h"
#include "engine/ui/Button.h"
#include "meta/Rewards/Reward.h"
#include "screens/Battle/NukePanel.h"
#include "screens/Rewards/RewardListPanel.h"
#include "gameplay/Controllers/PlayerCountryHandler.h"
#include "gameplay/Services/Neighbours.h"
#include "gameplay/Services/PresentationServices.h"
#include "screens/Upgrades/EconomyUpgradePanel.h"
#include "world/Countries/RegionTroops.h"
#include "world/Countries/RegionTypes.h"
#include "world/Planet/CountryHandler.h"
#include "world/Planet/PlanetSystem.h"
#include "world/Services/PlanetPresentationServices.h"
#include "world/Units/UnitLoader.h"
#include "engine/core/TypeReflection.h"

namespace TQ::Gameplay::Tutorial {

using TQ::Gameplay::Controllers::GameplayEventTracker;
using TQ::Gameplay::GlobalEventStatistics;
using TQ::Gameplay::Controllers::PlayerCountryHandler;
using TQ::Gameplay::Planet::CountryHandler;
using TQ::Gameplay::Services::FindNeighbour;

namespace {

// False when either side is missing, so before a country is chosen no region counts as the
// player's. The shared pointers are compared, which means the same object and not equal data.
bool IsPlayers(const PlayerCountryHandler* player, const std::shared_ptr<ICountry>& country) {
    auto own = player ? player->PlayerCountry() : nullptr;
    return own && country && own == country;
}

}  // namespace

// Without a camera animation component this does nothing, and the callers still go on to fire.
void FlyTo(SystemHandler* systems, const IRegion& region) {
    auto* animation = FindNeighbour<TQ::Gameplay::Services::ICameraAnimationComponent>(systems);
    if (!animation) return;
    animation->ShowPoint(region.MiddlePosition(), -1.0f, nullptr);
    animation->Zoom(0.0f, nullptr, 20.0f);
}

// ---- shared ----

bool TutorialTriggerBase::LoadFlag(const std::string& key, bool cached) {
    // Without a save manager the flag reads as unset, just like a key that was never saved, so the
    // trigger arms itself.
    auto* saves = TQ::Gameplay::SaveLoad::SaveLoad::Saves();
    if (!saves) return false;
    return saves->Load<bool>(key, false, cached ? saves->DefaultCacheSettings() : nullptr);
}

// Writes only true, so a flag can be raised here but not lowered. Without a save manager the write
// is dropped.
void TutorialTriggerBase::SaveFlag(const std::string& key) {
    if (auto* saves = TQ::Gameplay::SaveLoad::SaveLoad::Saves()) saves->Save<bool>(key, true);
}

// ---- StartTutorialTrigger ----


void StartTutorialTrigger::Initialize(EntitySystem& system) {
    // The boot order already keeps a loaded country's selection away; the flag makes it
    // plain that a game which saw it once never runs it again.
    if (LoadFlag(SaveKey)) {
        // Returning here leaves the trigger without any listener for the whole session.
        _triggered = true;
        return;
    }
    _player = FindNeighbour<PlayerCountryHandler>(system.Systems());
    if (!_player) return;
    // Handles one selection: the listener is taken off and the flag saved before Fire, so the
    // tutorial already counts as seen while its first step starts. A game closed halfway through
    // does not run it again.
    _listener = _player->OnPlayerCountrySelected().Add([this, alive = LifeToken()](const std::shared_ptr<ICountry>&) { if (!*alive) return;
        if (_triggered) return;
        _player->OnPlayerCountrySelected().Remove(_listener);
        _listener = 0;
        SaveFlag(SaveKey);
        Fire();
    });
}

// ---- PlayerFirstClickTrigger ----


void PlayerFirstClickTrigger::Initialize(EntitySystem& system) {
    if (LoadFlag(SaveKey)) {
        _triggered = true;
        return;
    }
    _systems = system.Systems();
    _player = FindNeighbour<PlayerCountryHandler>(_systems);
    _countryHandler = CountryHandler::From(_systems);
    // A missing player handler is not tested here: IsPlayers then rejects each selection and the
    // trigger stays quiet.
    if (!_countryHandler) return;
    _listener = _countryHandler->OnRegionSelected.Add(
        [this, alive = LifeToken()](std::shared_ptr<ICountry> country, std::shared_ptr<IRegion> region, float) { if (!*alive) return; RegionSelected(country, region); });
}

// Accepts a region of the player's own country that has a type, is not the capital and is not a
// factory. A rejected selection leaves the listener in place, so a later one can still qualify.
void PlayerFirstClickTrigger::RegionSelected(const std::shared_ptr<ICountry>& country, const std::shared_ptr<IRegion>& region) {
    if (_triggered || !region || !IsPlayers(_player, country)) return;
    // A selection made while a tutorial is running is ignored, not kept for later.
    if (TutorialSystem::AnyRunning(_systems)) return;
    if (country->Capital() == region) return;
    // A region without type metadata ends as a null pointer here and is passed over in the same
    // way as a factory.
    auto type = std::dynamic_pointer_cast<IRegionType>(region->GetMetaData(RegionMetaData::Type));
    if (!type || std::dynamic_pointer_cast<FactoryRegionType>(type)) return;
    _countryHandler->OnRegionSelected.Remove(_listener);
    _listener = 0;
    // The camera is sent off before Fire, because the tutorial sets the camera lock as it starts.
    FlyTo(_systems, *region);
    SaveFlag(SaveKey);
    Fire();
}

// ---- EnemyFirstUnexploredTrigger ----


void EnemyFirstUnexploredTrigger::Initialize(EntitySystem& system) {
    // Passing false makes LoadFlag hand null to Load in place of the default cache settings.
    if (LoadFlag(SaveKey, false)) {
        _triggered = true;
        return;
    }
    _systems = system.Systems();
    _player = FindNeighbour<PlayerCountryHandler>(_systems);
    _countryHandler = CountryHandler::From(_systems);
    if (!_countryHandler) return;
    _listener = _countryHandler->OnRegionSelected.Add(
        [this, alive = LifeToken()](std::shared_ptr<ICountry> country, std::shared_ptr<IRegion> region, float) { if (!*alive) return; RegionSelected(country, region); });
}

void EnemyFirstUnexploredTrigger::RegionSelected(const std::shared_ptr<ICountry>& country, const std::shared_ptr<IRegion>& region) {
    // The player's country must exist first. Without it IsPlayers is false for each country, and
    // the player's future land would pass for an enemy's.
    if (_triggered || !region || !country || !_player || !_player->PlayerCountry()) return;
    // A selection made while a tutorial leads is that tutorial's; the trigger waits for the player's own.
    if (TutorialSystem::AnyRunning(_systems)) return;
    // Only an unexplored region outside the player's country gets past this line.
    if (IsPlayers(_player, country) || region->Explored()) return;
    _countryHandler->OnRegionSelected.Remove(_listener);
    _listener = 0;
    SaveFlag(SaveKey);
    Fire();
}

// ---- EnemyFirstExploredTrigger ----


void EnemyFirstExploredTrigger::Unsubscribe() {
    // An id of 0 stands for no listener, so a second call removes nothing. The guard listener is
    // not handled here; Update takes it off.
    if (_player && _countryListener) _player->OnPlayerCountrySelected().Remove(_countryListener);
    if (_inspection && _inspectionListener) _inspection->OnRegionInspected().Remove(_inspectionListener);
    _countryListener = _inspectionListener = 0;
}

// Sets up two stages: the choice of a country fixes the target region, and the inspection of
// exactly that region fires the trigger.
void EnemyFirstExploredTrigger::Initialize(EntitySystem& system) {
    if (LoadFlag(SaveKey)) {
        _triggered = true;
        return;
    }
    _systems = system.Systems();
    _player = FindNeighbour<PlayerCountryHandler>(_systems);
    _countryHandler = CountryHandler::From(_systems);
    _inspection = FindNeighbour<TQ::Gameplay::Planet::IRegionInspection>(_systems);
    if (_player)
        _countryListener = _player->OnPlayerCountrySelected().Add(
            [this, alive = LifeToken()](const std::shared_ptr<ICountry>& country) { if (!*alive) return; PlayerCountrySelected(country); });
    if (_inspection)
        _inspectionListener = _inspection->OnRegionInspected().Add(
            [this, alive = LifeToken()](std::shared_ptr<ICountry>, std::shared_ptr<IRegion> region) { if (!*alive) return; RegionInspected(region); });
    // Reached only while the tutorial is still to come, so a game that has seen it leaves the
    // selector alone.
    if (auto* selector = FindNeighbour<TQ::Gameplay::Controllers::RegionTypeSelector>(_systems)) selector->SkipRegionSelection();
}

// Fixes the target once; after that _closestRegion blocks later selections from moving it. Two
// regions are asked for but only the first is used. If it is null or already explored, no target
// is set and a later selection may try again.
void EnemyFirstExploredTrigger::PlayerCountrySelected(const std::shared_ptr<ICountry>& country) {
    if (_closestRegion || !_countryHandler || !country) return;
    auto closest = _countryHandler->GetClosestRegionsTo(country, 2);
    if (closest.empty() || !closest.front() || closest.front()->Explored()) return;
    _closestRegion = closest.front();
}

void EnemyFirstExploredTrigger::RegionInspected(const std::shared_ptr<IRegion>& region) {
    // A null region is rejected before the comparison; otherwise it would match a target that has
    // not been set yet.
    if (_triggered || !region || region != _closestRegion) return;
    // The country listener may stay, since PlayerCountrySelected returns at once when
    // _closestRegion is set.
    if (_inspection && _inspectionListener) _inspection->OnRegionInspected().Remove(_inspectionListener);
    _inspectionListener = 0;
    if (auto* animation = FindNeighbour<TQ::Gameplay::Services::ICameraAnimationComponent>(_systems))
        animation->ShowPointWithOffset(region->MiddlePosition(), 0.28f, _selectionOffset);
    SaveFlag(SaveKey);
    // Must come before the guard below: the guard compares the region's army with _enemyArmy,
    // which is created here. It also puts the army in place before the tutorial's first step
    // starts.
    SetEnemyArmy(*region);
    // Listeners that run after this one in the same announcement (the enemy-region view sets
    // the region's base strength) must not undo the tutorial's army: until the announcement
    // is over, any other army written to the region is replaced by this one again.
    _guarded = region;
    // The guard writes to the very region it listens to. If Replace announces a change again, the
    // second call finds _enemyArmy in place and returns, which ends the recursion.
    _guardListener = region->OnChanged().Add([this, alive = LifeToken()](TQ::Gameplay::Base::IChangeNotifier&) { if (!*alive) return;
        auto guarded = _guarded.lock();
        if (!guarded || RegionTroops::Of(*guarded) == _enemyArmy) return;
        RegionTroops::Replace(*guarded, _enemyArmy);
    });
    Fire();
}

// The army gets the smaller of _enemyPower and 90% of the power in the player's capital, so it
// stays below the capital's. With _enemyPower at 50, a capital of 40 gives 36 and a capital of 100
// gives 50. If the player's country, its capital or the unit loader is missing, the capital counts
// as 0, and so does the army for a positive _enemyPower.
void EnemyFirstExploredTrigger::SetEnemyArmy(IRegion& region) {
    float capitalPower = 0.0f;
    auto player = _player ? _player->PlayerCountry() : nullptr;
    const UnitLoader* units = TQ::Gameplay::Planet::PlanetSystem::UnitsIn(_systems);
    if (player && player->Capital() && units) capitalPower = units->GetArmyPower(*player->Capital());
    _enemyArmy = std::make_shared<RegionArmyData>();
    _enemyArmy->Data.push_back(RegionArmyElementData(RegionArmyData::EnemyKey, std::min(_enemyPower, 0.9f * capitalPower), 0));
    RegionTroops::Replace(region, _enemyArmy);
}

// Ends the guard at the first update after the inspection. If the region has gone by then, there
// is nothing to unsubscribe from and only the fields are reset.
void EnemyFirstExploredTrigger::Update(float, EntitySystem&) {
    if (!_guardListener) return;
    if (auto region = _guarded.lock()) region->OnChanged().Remove(_guardListener);
    _guardListener = 0;
    _guarded.reset();
}

void EnemyFirstExploredTrigger::Reflect(Engine::TypeBuilder<EnemyFirstExploredTrigger>& t) {
    t.Field("_enemyPower", &EnemyFirstExploredTrigger::_enemyPower);
}

// ---- FirstBattleEndTrigger ----


void FirstBattleEndTrigger::Initialize(EntitySystem& system) {
    if (LoadFlag(SaveKey)) {
        _triggered = true;
        return;
    }
    _bus = FindNeighbour<GameplayEventTracker>(system.Systems());
    _statistics = FindNeighbour<GlobalEventStatistics>(system.Systems());
    if (!_bus) return;
    _listener = _bus->OnEventTriggered.Add([this, alive = LifeToken()](const std::string& code, const TQ::Gameplay::Base::EventArgs&) { if (!*alive) return;
        // The count must be exactly 1 when the cutscene ends: at 0 the event is passed over, and a
        // game that already counts 2 fights does not fire either. The fight therefore has to be
        // counted before this event arrives.
        if (_triggered || code != CutsceneEndCode || !_statistics || _statistics->PlayerFightsCount() != 1) return;
        SaveFlag(SaveKey);
        Fire();
    });
}

// ---- ReorganizeTutorialTrigger ----

void ReorganizeTutorialTrigger::Initialize(EntitySystem& system) {
    if (LoadFlag(SaveKey)) {
        _triggered = true;
        return;
    }
    SystemHandler* systems = system.Systems();
    _statistics = FindNeighbour<GlobalEventStatistics>(systems);
    _states = FindNeighbour<TQ::GameStates::GameStateHandler>(systems);
    if (auto* countries = CountryHandler::From(systems))
        countries->OnRegionSelected.Add([this, alive = LifeToken()](std::shared_ptr<ICountry>, std::shared_ptr<IRegion> region, float) {
            // Selections made too early are dropped, not remembered. With _fightsCount at 3, a
            // region picked after 2 fights has to be picked again after the third. Regions of any
            // country count, and a later selection replaces the stored one.
            if (!*alive || !_statistics || _statistics->PlayerFightsCount() < _fightsCount) return;
            _selectedRegion = region;
        });
}

void ReorganizeTutorialTrigger::Update(float, EntitySystem&) {
    // Polled each frame, because the state and the panel may fit only some time after the
    // selection. These cheap tests come before the search through the scene.
    if (_triggered || !_selectedRegion || !_states || _states->CurrentState() != _gameState) return;
    auto* runtime = Engine::Runtime::Current();
    auto* panel = runtime ? runtime->FindObjectOfType<TQ::UI::EconomyUpgradePanel>() : nullptr;
    // Finding the panel is not enough: it also has to be active, parents included.
    if (!panel || !panel->gameObject()->ActiveInHierarchy()) return;
    Fire();
    SaveFlag(SaveKey);
}

void ReorganizeTutorialTrigger::Reflect(Engine::TypeBuilder<ReorganizeTutorialTrigger>& t) {
    t.Field("_gameState", &ReorganizeTutorialTrigger::_gameState);
    t.Field("_fightsCount", &ReorganizeTutorialTrigger::_fightsCount);
}

// ---- nuke and booster triggers ----

std::shared_ptr<TQ::Gameplay::Rewards::RewardPreset> RewardListTriggerBase::ReadSkipReward(const Engine::Json& value) {
    return TQ::Gameplay::Rewards::ReadPreset(value);
}

// Has to run before OfferQueueEmpty and GrantAndShow, which rely on _systems. Whatever is not
// found stays null, and the users of these fields test for that.
void RewardListTriggerBase::FindCommon(SystemHandler* systems) {
    _systems = systems;
    _mainPanel = TQ::Gameplay::Services::FindPanel<TQ::Gameplay::Services::IMainPanel>(_systems);
    _rewardList = TQ::Gameplay::Services::FindPanel<TQ::UI::RewardListPanel>(_systems);
    _states = FindNeighbour<TQ::GameStates::GameStateHandler>(_systems);
}

// Counts as empty when no matching queue exists, so a game without offers does not hold the
// tutorial back. Once found, the tracker is kept and the search ends.
bool RewardListTriggerBase::OfferQueueEmpty() {
    // The offer host may boot after this one: the queue is looked for until found.
    if (!_offerSystemTracker && _systems)
        for (auto* tracker : SystemHandlerExtension::GetEntitiesOfType<TQ::Gameplay::Base::IQueueTracker>(*_systems))
            if (tracker->QueueName() == _offerQueueName) {
                _offerSystemTracker = tracker;
                break;
            }
    return !_offerSystemTracker || _offerSystemTracker->QueueLength() == 0;
}

// Rewards are collected before the list appears, so the list only displays what the player already
// has, and taken merely says when to go on. With no reward preset the list is shown without rows.
void RewardListTriggerBase::GrantAndShow(std::function<void()> taken) {
    std::vector<TQ::UI::RewardData> rows;
    if (_skipReward)
        for (const auto& reward : _skipReward->Rewards()) {
            if (!reward) continue;
            reward->Collect(_systems);
            TQ::UI::RewardData row;
            row.Icon = reward->Icon();
            row.Text = reward->RewardText();
            row.IsPossibleToTake = true;
            rows.push_back(std::move(row));
        }
    // In this case taken runs before the method returns, so callers must settle their own state
    // first: the nuke trigger clears its request and the booster trigger sets _triggered before
    // calling.
    if (!_rewardList) {
        // Without a list there is no get button to wait for.
        taken();
        return;
    }
    _rewardList->GenerateRewards(rows);
    _rewardList->Show(std::move(taken));
}

void NukeTutorialTrigger::Initialize(EntitySystem& system) {
    if (LoadFlag(SaveKey)) {
        _triggered = true;
        return;
    }
    FindCommon(system.Systems());
    _nukePanel = TQ::Gameplay::Services::FindPanel<TQ::UI::NukePanel>(_systems);
    _countryHandler = CountryHandler::From(_systems);
    _timer = _checkTime;
    if (auto* nuke = FindNeighbour<TQ::Gameplay::Controllers::NukeController>(_systems))
        nuke->OnNukeUnlocked.Add([this, alive = LifeToken()] {
            if (!*alive || _triggered || _nukeTutorialRequest) return;
            // The unlock only leaves a request; Update carries it out when the game state, the
            // offers and the panels allow.
            _nukeTutorialRequest = true;
            SaveFlag(SaveKey);
        });
    if (_states)
        _states->OnGameStateChanged.Add([this, alive = LifeToken()](const std::string&) {
            // Each state change restarts the wait, so time spent in an earlier state does not
            // count towards the check.
            if (*alive) _timer = _checkTime;
        });
}

void NukeTutorialTrigger::SetNukeButtonInteractable(bool on) {
    if (auto* button = _mainPanel ? _mainPanel->NukeButton() : nullptr) button->SetInteractable(on);
}

void NukeTutorialTrigger::Update(float delta, EntitySystem&) {
    if (!_nukeTutorialRequest || !_states || _states->CurrentState() != _gameState) return;
    // Repeated each frame while the request waits in the right state, which keeps the player from
    // opening the nuke ahead of its tutorial.
    SetNukeButtonInteractable(false);
    _timer -= delta;
    // With _checkTime at 1 and frames of 0.4 the timer goes 0.6, 0.2, -0.2, so the check runs on
    // the third frame. A timer of exactly 0 still waits.
    if (_timer >= 0.0f) return;
    _timer = _checkTime;
    // The timer is already reset, so a failed check costs another full wait, with the button still
    // disabled. A missing main panel does not block.
    if (!OfferQueueEmpty() || (_mainPanel && _mainPanel->HasAtLeastOne())) return;
    // Cleared before the grant, so that later updates cannot collect the rewards again.
    _nukeTutorialRequest = false;
    GrantAndShow([this, alive = LifeToken()] {
        if (*alive) RewardTaken();
    });
    if (_nukePanel) _nukePanel->DisableReturnButton();
    // With the request cleared, later updates return before they reach the button, so it has to be
    // enabled again here.
    SetNukeButtonInteractable(true);
}

// Idle mode and the deselection come before Fire, so the first step begins with no region
// selected. The test above them makes a repeated call harmless once the trigger is done.
void NukeTutorialTrigger::RewardTaken() {
    if (_triggered) return;
    if (auto* idle = FindNeighbour<TQ::Gameplay::Controllers::IdleSubmodeController>(_systems)) idle->SetIdleMode();
    if (_countryHandler) _countryHandler->Deselect();
    Fire();
}

void NukeTutorialTrigger::Reflect(Engine::TypeBuilder<NukeTutorialTrigger>& t) {
    ReflectCommon(t);
    t.Field("_checkTime", &NukeTutorialTrigger::_checkTime);
}

void BoosterTutorialTrigger::Initialize(EntitySystem& system) {
    if (LoadFlag(SaveKey)) {
        _triggered = true;
        return;
    }
    FindCommon(system.Systems());
    _player = FindNeighbour<PlayerCountryHandler>(_systems);
    _statistics = FindNeighbour<GlobalEventStatistics>(_systems);
    if (auto* countries = CountryHandler::From(_systems))
        countries->OnRegionSelected.Add([this, alive = LifeToken()](std::shared_ptr<ICountry> country, std::shared_ptr<IRegion> region, float) {
            if (*alive) RegionSelected(country, region);
        });
}

// Remembers the player's region once at least one nuke has been used and the region has a type. A
// selection that fails these tests does not erase one accepted earlier.
void BoosterTutorialTrigger::RegionSelected(const std::shared_ptr<ICountry>& country, const std::shared_ptr<IRegion>& region) {
    if (_triggered || !region || !IsPlayers(_player, country)) return;
    if (!_statistics || _statistics->NukeUses() == 0) return;
    if (!region->GetMetaData(RegionMetaData::Type)) return;
    _selectedRegion = region;
}

void BoosterTutorialTrigger::Update(float, EntitySystem&) {
    if (_triggered || !_selectedRegion || !_states || _states->CurrentState() != _gameState) return;
    // Unlike in the nuke trigger, a missing main panel holds this one back. No timer is used, so
    // the conditions are tested each frame.
    if (!OfferQueueEmpty() || !_mainPanel || !_mainPanel->HasAtLeastOneUpgradePanel()) return;
    // Set before the grant, because Update would otherwise collect the rewards again on each frame
    // while the list is open. Fire is left to the callback.
    _triggered = true;
    GrantAndShow([this, alive = LifeToken()] {
        if (*alive) Fire();
    });
    // Saved as soon as the rewards are handed out, without waiting for the list to close, so a
    // restart in between does not grant them twice.
    SaveFlag(SaveKey);
}

void BoosterTutorialTrigger::Reflect(Engine::TypeBuilder<BoosterTutorialTrigger>& t) {
    ReflectCommon(t);
}

}  // namespace TQ::Gameplay::Tutorial

// ---- EnemyAggressionTrigger ----

void EnemyAggressionTrigger::Initialize(EntitySystem& system) {
    if (LoadFlag(SaveKey)) {
        _triggered = true;
        return;
    }
    SystemHandler* systems = system.Systems();
    auto* attacks = TQ::Gameplay::Services::FindNeighbour<TQ::Gameplay::Controllers::AIBattleHandler>(systems);
    if (!attacks) return;
    // Only the first battle in the list is looked at. If it is null or has no EndRegion, the
    // trigger waits for the next change; after firing, _triggered silences the subscription, which
    // stays in place.
    attacks->SubscribeOnBattlesChanged([this, alive = LifeToken(), systems](const TQ::Gameplay::Controllers::AIBattleHandler::BattleList& battles) {
        if (!*alive || _triggered || battles.empty() || !battles.front() || !battles.front()->EndRegion) return;
        TQ::Gameplay::Tutorial::FlyTo(systems, *battles.front()->EndRegion);
        Fire();
        SaveFlag(SaveKey);
    });
}

// The interface lists follow the methods defined above: the four triggers with an Update name
// IEntityComponentUpdate besides IEntityComponentInit.
ENGINE_TYPE(TQ::Gameplay::Tutorial::StartTutorialTrigger, "TQ.Gameplay.Tutorial.StartTutorialTrigger", IEntityComponentInit);
ENGINE_TYPE(TQ::Gameplay::Tutorial::PlayerFirstClickTrigger, "TQ.Gameplay.Tutorial.PlayerFirstClickTrigger", IEntityComponentInit);
ENGINE_TYPE(TQ::Gameplay::Tutorial::EnemyFirstUnexploredTrigger, "TQ.Gameplay.Tutorial.EnemyFirstUnexploredTrigger",
            IEntityComponentInit);
ENGINE_TYPE(TQ::Gameplay::Tutorial::EnemyFirstExploredTrigger, "TQ.Gameplay.Tutorial.EnemyFirstExploredTrigger",
            IEntityComponentInit, IEntityComponentUpdate);
ENGINE_TYPE(TQ::Gameplay::Tutorial::ReorganizeTutorialTrigger, "TQ.Gameplay.Tutorial.ReorganizeTutorialTrigger",
            IEntityComponentInit, IEntityComponentUpdate);
// Registered under its bare name, as the class lies outside the tutorial namespace.
ENGINE_TYPE(EnemyAggressionTrigger, "EnemyAggressionTrigger", IEntityComponentInit);
ENGINE_TYPE(TQ::Gameplay::Tutorial::NukeTutorialTrigger, "TQ.Gameplay.Tutorial.NukeTutorialTrigger", IEntityComponentInit,
            IEntityComponentUpdate);
ENGINE_TYPE(TQ::Gameplay::Tutorial::BoosterTutorialTrigger, "TQ.Gameplay.Tutorial.BoosterTutorialTrigger", IEntityComponentInit,
            IEntityComponentUpdate);
ENGINE_TYPE(TQ::Gameplay::Tutorial::FirstBattleEndTrigger, "TQ.Gameplay.Tutorial.FirstBattleEndTrigger", IEntityComponentInit);
