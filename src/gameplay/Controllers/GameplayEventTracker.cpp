/*
 * Gathers events from many gameplay systems and passes them on as named events with packed
 * arguments, so that listeners need only one source. Initialize subscribes to each system in turn,
 * and most handlers translate one event directly into one name. Territory fights need two steps:
 * the change request stores who attacks whom, and the later change event combines that with the
 * new owner to work out the outcome, then clears the two countries. Unit upgrades are the other
 * special case, as their names are built from the unit's key.
 */
#include "gameplay/Controllers/GameplayEventTracker.h"

#include "engine/core/TypeReflection.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "gameplay/Controllers/Collectables/PlaneCreator.h"
#include "gameplay/Controllers/CountryStatusTracker.h"
#include "gameplay/Controllers/Economy/UpgradeHandler.h"
#include "gameplay/Controllers/ICollectableGenerator.h"
#include "gameplay/Controllers/NukeController.h"
#include "gameplay/Controllers/Survey/SurveySystem.h"
#include "gameplay/Controllers/PlayerCountryHandler.h"
#include "gameplay/Controllers/RebellionHandler.h"
#include "gameplay/Services/Neighbours.h"
#include "gameplay/Services/PresentationServices.h"
#include "world/Planet/CountryHandler.h"

namespace TQ::Gameplay::Controllers {

// Run this once per tracker: each run adds its handlers again, so a second one would raise every
// event twice. The handlers capture this object, which therefore has to live as long as the
// sources can still raise events.
void GameplayEventTracker::Initialize(EntitySystem& system) {
    SystemHandler* systems = system.Systems();
    if (!systems) return;
    // Required: the look-up fails with the hosts' error when it is absent.
    auto* player = SystemHandlerExtension::GetEntitySystemComponent<PlayerCountryHandler>(*systems);
    _countryHandler = TQ::Gameplay::Planet::CountryHandler::From(systems);
    if (player) {
        player->OnPlayerCountryApproved += [this](CountryPtr c) { Raise("country_approve", Base::MakeEventArgs(c)); };
    }
    // The subscriptions do not depend on one another. A system that is absent is skipped, and its
    // events are simply never raised.
    SubscribeToEventCreators(*systems);
    SubscribeToNukeEvent(*systems);
    SubscribeToConquestEvent(*systems);
    SubscribeToShootDownAirplaneEvent(*systems);
    SubscribeToInspectionEvent(*systems);
    SubscribeToUnitUpgradeEvent(*systems);
    SubscribeToRebellionEvent(*systems);
    SubscribeToEndBattleVisualCutscene(*systems);
    SubscribeToCollectables(*systems);
    SubscribeToCountryStatusTracker(*systems);
}

void GameplayEventTracker::SubscribeToEventCreators(SystemHandler& systems) {
    // Creators choose their own event names, so name and arguments go through unchanged, while the
    // other subscriptions fix or build the name here.
    for (auto* creator : SystemHandlerExtension::GetEntitiesOfType<Base::IEventCreator>(systems))
        creator->OnEvent() += [this](const std::string& name, const Base::EventArgs& args) { OnEventTriggered.Invoke(name, args); };
}

void GameplayEventTracker::SubscribeToNukeEvent(SystemHandler& systems) {
    NukeController* nuke = nullptr;
    if (!SystemHandlerExtension::TryGetEntitySystemComponent(systems, nuke) || !nuke) return;
    nuke->OnNukeApproved += [this](const CountryPtr& c, const RegionPtr& r) { Raise("nuke", Base::MakeEventArgs(c, r)); };
}

void GameplayEventTracker::SubscribeToRebellionEvent(SystemHandler& systems) {
    RebellionHandler* rebellion = nullptr;
    if (!SystemHandlerExtension::TryGetEntitySystemComponent(systems, rebellion) || !rebellion) return;
    // Rebellions restored from the save started in an earlier session: counting them again
    // would inflate the statistics and missions.
    rebellion->SubscribeToRebellionStart([this, rebellion](const CountryPtr& c, const RegionPtr& r) {
        if (!rebellion->RestoringSaved()) Raise("rebellion_start", Base::MakeEventArgs(c, r));
    });
    rebellion->SubscribeToRebellionFull([this](const CountryPtr& c, const RegionPtr& r) { Raise("full_rebellion", Base::MakeEventArgs(c, r)); });
}

void GameplayEventTracker::SubscribeToConquestEvent(SystemHandler& systems) {
    auto* handler = TQ::Gameplay::Planet::CountryHandler::From(&systems);
    if (!handler) return;
    // The request handler fills the fields that the change handler reads, so a fight is judged
    // correctly only when its request is raised before its change.
    handler->OnRegionTerritoryChanged += [this](auto country, auto region) { RegionTerritoryChanged(country, region); };
    handler->OnRegionTerritoryChangeRequest += [this](auto ar, auto dr, auto ac, auto dc) { RegionTerritoryChangeRequest(ar, dr, ac, dc); };
}

void GameplayEventTracker::SubscribeToShootDownAirplaneEvent(SystemHandler& systems) {
    PlaneCreator* planes = nullptr;
    if (!SystemHandlerExtension::TryGetEntitySystemComponent(systems, planes) || !planes) return;
    planes->OnPlaneDestroyed += [this] { Raise("shoot_down_plane"); };
}

// The speed of a requested inspection is not passed on.
void GameplayEventTracker::SubscribeToInspectionEvent(SystemHandler& systems) {
    InspectionSystem* inspection = nullptr;
    if (!SystemHandlerExtension::TryGetEntitySystemComponent(systems, inspection) || !inspection) return;
    inspection->OnRegionInspectRequested += [this](const CountryPtr& c, const RegionPtr& r, float) {
        Raise("region_inspect_requested", Base::MakeEventArgs(c, r));
    };
    inspection->OnRegionInspected() += [this](CountryPtr c, RegionPtr r) { Raise("region_inspected", Base::MakeEventArgs(c, r)); };
}

void GameplayEventTracker::SubscribeToUnitUpgradeEvent(SystemHandler& systems) {
    UpgradeHandler* upgrades = nullptr;
    if (!SystemHandlerExtension::TryGetEntitySystemComponent(systems, upgrades) || !upgrades) return;
    using UnitPtr = std::shared_ptr<IUnit>;
    // For the key "farm" in the capital this raises "unit_farm_upgrade_capital" and then
    // "unit_farm_upgrade"; elsewhere only the second. A listener to the plain name therefore hears
    // capital upgrades too and should not add both counts together.
    upgrades->OnUnitUpgrade += [this](const std::string& key, bool isCapital) {
        if (isCapital) Raise("unit_" + key + "_upgrade_capital");
        Raise("unit_" + key + "_upgrade");
    };
    // Same pattern, with "max_" before the key: "unit_max_farm_upgrade", preceded by its
    // "_capital" form for a building in the capital.
    upgrades->OnUnitMaxUpgrade += [this](const std::string& key, bool isCapital) {
        if (isCapital) Raise("unit_max_" + key + "_upgrade_capital");
        Raise("unit_max_" + key + "_upgrade");
    };
    upgrades->OnRegionArmiesMaxUpgrade += [this] { Raise("armies_max"); };
    upgrades->OnRegionBuildingsMaxUpgrade += [this] { Raise("buildings_max"); };
    upgrades->OnArmyCapitalUpgrade += [this](const std::string& key, const RegionPtr& capital) {
        Raise("army_capital_upgrade", Base::MakeEventArgs(key, capital));
    };
    upgrades->OnArmyUpgrade += [this](const std::string& key, const UnitPtr& unit, const RegionPtr& region) {
        Raise("army_upgrade", Base::MakeEventArgs(key, unit, region));
    };
    // Here the name is fixed and the key travels as the first argument, so a listener has to read
    // the arguments to tell one building from another.
    upgrades->OnBuildingUpgrade += [this](const std::string& key, const UnitPtr& unit, const RegionPtr& region) {
        Raise("building_upgrade", Base::MakeEventArgs(key, unit, region));
    };
}

void GameplayEventTracker::SubscribeToEndBattleVisualCutscene(SystemHandler& systems) {
    if (auto* visual = Services::FindNeighbour<Services::IBattleVisual>(&systems))
        visual->OnBattleVisualCompleted() += [this] { Raise("player_fight_cutscene_end"); };
}

void GameplayEventTracker::SubscribeToCollectables(SystemHandler& systems) {
    for (auto* generator : SystemHandlerExtension::GetEntitiesOfType<ICollectableGenerator>(systems))
        generator->OnCollectableInteracted() += [this](Engine::Object* collectable, const std::string& type, const glm::vec3& position) {
            Raise("collectable_interact", Base::MakeEventArgs(collectable, type, position));
        };
}

void GameplayEventTracker::SubscribeToCountryStatusTracker(SystemHandler& systems) {
    CountryStatusTracker* tracker = nullptr;
    if (!SystemHandlerExtension::TryGetEntitySystemComponent(systems, tracker) || !tracker) return;
    tracker->OnCountryDestroyed += [this](CountryPtr c) { Raise("country_destroyed", Base::MakeEventArgs(c)); };
}

// Only one fight is remembered: a new request overwrites the previous one, whether or not its
// change has arrived.
void GameplayEventTracker::RegionTerritoryChangeRequest(const RegionPtr&, const RegionPtr& defenderRegion,
                                                        const CountryPtr& attackerCountry, const CountryPtr& defenderCountry) {
    _attackerCountry = attackerCountry;
    _defenderCountry = defenderCountry;
    _defenderRegion = defenderRegion;
    // Raised only when the player attacks, not when the player is attacked. The null test keeps a
    // missing attacker from matching a missing player country.
    if (attackerCountry && attackerCountry == PlayerCountry()) Raise("player_fight_start");
}

GameplayEventTracker::CountryPtr GameplayEventTracker::PlayerCountry() const {
    return _countryHandler ? _countryHandler->PlayerCountry() : nullptr;
}

// The first block reports what the player holds, the second a change in favour of another country,
// the third the result of the player's own attack. One change can pass through more than one: a
// successful attack raises "conquer_player", "player_fight" and "player_fight_win", in that order.
void GameplayEventTracker::RegionTerritoryChanged(const CountryPtr& country, const RegionPtr& region) {
    const CountryPtr player = PlayerCountry();
    const bool isPlayer = country && country == player;
    if (isPlayer && region && country->GetRegion(region->Key())) {
        // If the player P attacks E and gets the region, the attacker is P and the defender E, so
        // it is a conquest. If E attacks P and P keeps the region, the defender is P, so it is a
        // defence. A change without a stored request has a null attacker and also counts as a
        // defence.
        if (_defenderCountry == player || _attackerCountry != player)
            Raise("protect_player", Base::MakeEventArgs(player));
        else
            Raise("conquer_player", Base::MakeEventArgs(player));
    }
    if (region && !isPlayer && _attackerCountry && _defenderCountry)
        Raise("conquer", Base::MakeEventArgs(_attackerCountry, _defenderCountry));
    if (region && player && _attackerCountry && _attackerCountry == player) {
        // Victory means that the player owns the defended region at this moment, looked up by key,
        // so ownership has to be updated before this event is raised.
        bool won = _defenderRegion && player->GetRegion(_defenderRegion->Key()) != nullptr;
        Raise("player_fight", Base::MakeEventArgs(_attackerCountry, _defenderCountry, won));
        if (won) Raise("player_fight_win");
    }
    // Clearing the countries stops a later change without a request from being credited to this
    // fight. The defender region may stay, since it is read only behind a stored attacker, and
    // each request sets both together.
    _attackerCountry = nullptr;
    _defenderCountry = nullptr;
}

}  // namespace TQ::Gameplay::Controllers

ENGINE_TYPE(TQ::Gameplay::Base::IEventCreator, "TQ.Gameplay.Base.IEventCreator");
ENGINE_TYPE(TQ::Gameplay::Controllers::ICollectableGenerator, "TQ.Gameplay.Controllers.ICollectableGenerator", IEntityComponentInit);
ENGINE_TYPE(TQ::Gameplay::Controllers::GameplayEventTracker, "TQ.Gameplay.Controllers.GameplayEventTracker", IEntityComponentInit);
