#pragma once
// The first minutes outside any tutorial, until the player has inspected the enemy region
// nearest their country: BattleLocker keeps the plan/idle switch hidden and shows the
// too-far and no-immediate-attack markers; HandInpectionTutorial points the hand at that
// region once a building was upgraded. Both stay out of the way once any inspection
// has been counted.
#include <memory>
#include <string>

#include "engine/core/TypeRegistry.h"
#include "engine/scene/WeakRef.h"
#include "framework/EntitySystem/IEntityComponentInit.h"
#include "framework/EntitySystem/IEntityComponentUpdate.h"
#include "world/Countries/ICountry.h"

class SystemHandler;

namespace TQ::UI {
class AttackPanel;
class FactoryUpgradePanel;
class GameModePanel;
class HandUI;
}  // namespace TQ::UI
namespace TQ::GameStates {
class GameStateHandler;
}
namespace TQ::Gameplay::Planet {
class CountryHandler;
class PlanetChunkSystem;
}  // namespace TQ::Gameplay::Planet

namespace TQ::Gameplay::Tutorial {

class BattleLocker : public Engine::Object, public Engine::Tracked, public IEntityComponentInit, public IEntityComponentUpdate {
public:
    void Initialize(EntitySystem& system) override;
    void Update(float delta, EntitySystem& system) override;
    bool Locked() const { return !_oneInspected; }
    const std::shared_ptr<IRegion>& ClosestRegion() const { return _closestRegion; }

private:
    void PlayerCountrySelected(const std::shared_ptr<ICountry>& country);
    void Unlock();
    void SetMarkers(bool shown);

    Engine::WeakRef<TQ::UI::GameModePanel> _gameModePanel;
    Engine::WeakRef<TQ::UI::AttackPanel> _attackPanel;
    Engine::WeakRef<TQ::UI::FactoryUpgradePanel> _factoryUpgradePanel;
    TQ::Gameplay::Planet::CountryHandler* _countryHandler = nullptr;
    std::shared_ptr<IRegion> _closestRegion;
    bool _oneInspected = false;
};

class HandInpectionTutorial : public Engine::Object, public Engine::Tracked, public IEntityComponentInit, public IEntityComponentUpdate {
public:
    void Initialize(EntitySystem& system) override;
    void Update(float delta, EntitySystem& system) override;
    void SetViewState(std::string state) { _viewState = std::move(state); }
    bool Visible() const { return _visible; }
    bool Completed() const { return _completed; }
    const std::shared_ptr<IRegion>& ClosestRegion() const { return _closestRegion; }

    static void Reflect(Engine::TypeBuilder<HandInpectionTutorial>& t);

private:
    void PlayerCountrySelected(const std::shared_ptr<ICountry>& country);
    bool RegionShown() const;

    std::string _viewState = "Idle";
    TQ::Gameplay::Planet::PlanetChunkSystem* _chunkSystem = nullptr;
    TQ::Gameplay::Planet::CountryHandler* _countryHandler = nullptr;
    TQ::GameStates::GameStateHandler* _gameStateHandler = nullptr;
    Engine::WeakRef<TQ::UI::HandUI> _handUI;
    SystemHandler* _systems = nullptr;
    bool _visible = false;
    bool _completed = false;
    std::shared_ptr<IRegion> _closestRegion;
};

}  // namespace TQ::Gameplay::Tutorial
