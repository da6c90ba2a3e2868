/*
 * Holds parts of the UI back, and points a hand at a goal, until the player has inspected a
 * region. Both components gather views and neighbours in Initialize, subscribe to inspection and
 * country events, then handle a country chosen earlier. Their target comes from one shared search
 * and stays fixed once found. Handlers change the state, and Update brings the UI in line with it
 * every frame. Each handler tests a life token first, so an event arriving after its component is
 * gone does nothing.
 */
#include "meta/Tutorial/TutorialGuards.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Button.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/GameStateSystem/GameStateHandler.h"
#include "framework/UI/Base/HandUI.h"
#include "framework/UI/Base/UIService.h"
#include "gameplay/Controllers/Economy/UpgradeHandler.h"
#include "gameplay/Controllers/GlobalEventStatistics.h"
#include "gameplay/Controllers/PlayerCountryHandler.h"
#include "gameplay/Services/Neighbours.h"
#include "meta/Tutorial/TutorialSteps.h"
#include "screens/Attack/AttackPanel.h"
#include "screens/GameMode/GameModePanel.h"
#include "screens/Upgrades/FactoryUpgradePanel.h"
#include "world/Planet/CountryHandler.h"
#include "world/Planet/PlanetChunkSystem.h"
#include "world/Planet/PlanetSystem.h"
#include "world/Services/PlanetPresentationServices.h"
#include "engine/core/TypeReflection.h"

namespace TQ::Gameplay::Tutorial {

using TQ::Gameplay::Controllers::PlayerCountryHandler;
using TQ::Gameplay::Planet::CountryHandler;
using TQ::Gameplay::Services::FindNeighbour;

namespace {

// The element of the active UI container, else any of the scene, shown or not.
template <class T>
T* FindView(SystemHandler* systems) {
    // The result may be null when there is neither a matching view nor a runtime. Callers keep it
    // in a weak reference and test it at each use, so a missing view only switches off its own
    // part.
    if (auto* ui = systems ? systems->GetSystemOfType<TQ::UI::UIService>() : nullptr)
        if (auto* found = ui->GetElementByType<T>()) return found;
    auto* runtime = Engine::Runtime::Current();
    return runtime ? runtime->FindObjectOfType<T>(true) : nullptr;
}

// Missing statistics count as nothing inspected, so both components then start in their waiting
// state.
bool AnyInspected(SystemHandler* systems) {
    auto* statistics = FindNeighbour<TQ::Gameplay::GlobalEventStatistics>(systems);
    return statistics && statistics->InspectedRegions() > 0;
}

// The nearest enemy region, or null when it is explored already.
std::shared_ptr<IRegion> UnexploredNearest(CountryHandler* countries, const std::shared_ptr<ICountry>& country) {
    if (!countries || !country) return nullptr;
    // Two regions are requested but only the front one decides: when it is explored, the second is
    // not taken in its place.
    auto closest = countries->GetClosestRegionsTo(country, 2);
    if (closest.empty() || !closest.front() || closest.front()->Explored()) return nullptr;
    return closest.front();
}

}  // namespace

// ---- BattleLocker ----

void BattleLocker::Initialize(EntitySystem& system) {
    SystemHandler* systems = system.Systems();
    _attackPanel = FindView<TQ::UI::AttackPanel>(systems);
    _factoryUpgradePanel = FindView<TQ::UI::FactoryUpgradePanel>(systems);
    _gameModePanel = FindView<TQ::UI::GameModePanel>(systems);
    // The country handler and the inspected flag must be set before PlayerCountrySelected can run,
    // since it reads both; the direct call at the end of this method depends on that order.
    _countryHandler = CountryHandler::From(systems);
    _oneInspected = AnyInspected(systems);
    if (auto* inspection = FindNeighbour<TQ::Gameplay::Planet::IRegionInspection>(systems))
        inspection->OnRegionInspected().Add([this, alive = LifeToken()](std::shared_ptr<ICountry>, std::shared_ptr<IRegion>) {
            // Any inspection unlocks for good, not only the nearest region's.
            if (*alive && !_oneInspected) Unlock();
        });
    auto* player = FindNeighbour<PlayerCountryHandler>(systems);
    // Without a player handler no target is found and the markers stay unset, but Update still
    // hides the mode panel until an inspection.
    if (!player) return;
    player->OnPlayerCountrySelected().Add([this, alive = LifeToken()](const std::shared_ptr<ICountry>& country) {
        if (*alive) PlayerCountrySelected(country);
    });
    // A loaded game's country was set up before this host started.
    if (auto own = player->PlayerCountry()) PlayerCountrySelected(own);
}

void BattleLocker::PlayerCountrySelected(const std::shared_ptr<ICountry>& country) {
    // The first target found is kept, so a later country change does not move it. When the search
    // gives null, the next country event tries again.
    if (_closestRegion || _oneInspected) return;
    _closestRegion = UnexploredNearest(_countryHandler, country);
    if (!_closestRegion) return;
    SetMarkers(true);
    if (auto* panel = _gameModePanel.Get()) panel->gameObject()->SetActive(false);
}

void BattleLocker::SetMarkers(bool shown) {
    if (auto* factory = _factoryUpgradePanel.Get()) factory->SetNoImmediateVisibility(shown);
    if (auto* attack = _attackPanel.Get()) attack->SetTooFarVisibility(shown);
}

void BattleLocker::Unlock() {
    // The flag goes up before the panel is shown; while it is down, Update would hide the panel
    // again on the next frame.
    _oneInspected = true;
    SetMarkers(false);
    if (auto* panel = _gameModePanel.Get()) panel->gameObject()->SetActive(true);
}

void BattleLocker::Update(float, EntitySystem&) {
    if (_oneInspected) return;
    // Repeated every frame, so the panel is hidden again even if other code has shown it in the
    // meantime.
    if (auto* panel = _gameModePanel.Get()) panel->gameObject()->SetActive(false);
}

// ---- HandInpectionTutorial ----

void HandInpectionTutorial::Initialize(EntitySystem& system) {
    _systems = system.Systems();
    // Returning here leaves the target null, which makes Update leave the hand alone for good.
    if (AnyInspected(_systems)) {
        _completed = true;
        return;
    }
    if (auto* upgrades = FindNeighbour<TQ::Gameplay::Controllers::UpgradeHandler>(_systems))
        upgrades->OnBuildingUpgrade.Add([this, alive = LifeToken()](const std::string&, const auto&, const auto&) {
            if (*alive && !_completed) _visible = true;
        });
    if (auto* inspection = FindNeighbour<TQ::Gameplay::Planet::IRegionInspection>(_systems))
        inspection->OnRegionInspected().Add([this, alive = LifeToken()](std::shared_ptr<ICountry>, std::shared_ptr<IRegion> region) {
            // Only the target's own inspection completes this one, compared by pointer. The null
            // test matters while no target is set: a null region would otherwise equal the null
            // target.
            if (!*alive || !region || region != _closestRegion) return;
            _visible = false;
            _completed = true;
        });
    auto* player = FindNeighbour<PlayerCountryHandler>(_systems);
    if (player)
        player->OnPlayerCountrySelected().Add([this, alive = LifeToken()](const std::shared_ptr<ICountry>& country) {
            if (*alive) PlayerCountrySelected(country);
        });
    _gameStateHandler = FindNeighbour<TQ::GameStates::GameStateHandler>(_systems);
    _countryHandler = CountryHandler::From(_systems);
    _handUI = FindView<TQ::UI::HandUI>(_systems);
    if (auto* planet = _systems ? _systems->GetSystemOfType<TQ::Gameplay::Planet::PlanetSystem>() : nullptr)
        planet->TryGetEntityComponent(_chunkSystem);
    // Comes last because the target search needs the country handler assigned above.
    if (player && player->PlayerCountry()) PlayerCountrySelected(player->PlayerCountry());
}

void HandInpectionTutorial::PlayerCountrySelected(const std::shared_ptr<ICountry>& country) {
    if (_closestRegion) return;
    _closestRegion = UnexploredNearest(_countryHandler, country);
}

bool HandInpectionTutorial::RegionShown() const {
    if (!_chunkSystem || !_closestRegion) return false;
    // Chunks are matched to the target by key, so the hand is shown only while one of the active
    // chunks has the target as its border.
    for (auto* chunk : _chunkSystem->ActiveChunks())
        if (chunk && chunk->Border && chunk->Border->Key() == _closestRegion->Key()) return true;
    return false;
}

void HandInpectionTutorial::Update(float, EntitySystem&) {
    if (!_closestRegion) return;
    auto* hand = _handUI.Get();
    if (!hand) return;
    const bool inState = _gameStateHandler && _gameStateHandler->CurrentState() == _viewState;
    // Worked out anew each frame: the hand disappears as soon as the game leaves the view state or
    // the target's chunk is no longer active, and returns when both hold again.
    hand->gameObject()->SetActive(_visible && inState && RegionShown());
    PlaceAtScreenPoint(hand->gameObject()->transform(), PlanetPointOnScreen(_systems, _closestRegion->MiddlePosition()));
}

void HandInpectionTutorial::Reflect(Engine::TypeBuilder<HandInpectionTutorial>& t) {
    t.Field("_viewState", &HandInpectionTutorial::_viewState);
}

}  // namespace TQ::Gameplay::Tutorial

ENGINE_TYPE(TQ::Gameplay::Tutorial::BattleLocker, "TQ.Gameplay.Tutorial.BattleLocker", IEntityComponentInit, IEntityComponentUpdate);
ENGINE_TYPE(TQ::Gameplay::Tutorial::HandInpectionTutorial, "TQ.Gameplay.Tutorial.HandInpectionTutorial", IEntityComponentInit,
            IEntityComponentUpdate);
