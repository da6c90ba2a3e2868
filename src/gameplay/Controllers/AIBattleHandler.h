#pragma once
// Computer countries attacking the player. On a random timer, counted only in one game
// state, a computer country with troops sends one of its regions against the player's
// region nearest to it (never the capital): the target's troops become a plain strength
// for the fight and an attack route runs through the battle engine. An attacker that
// falls below a share of its starting power is called off; when the route ends the
// player's factory region is rebuilt, or a lost region is marked and announced.
// While an attack runs the target's saved troops stay as they were before it.
#include <glm/vec2.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "framework/EntitySystem/IEntityComponentInit.h"
#include "framework/EntitySystem/IEntityComponentUpdate.h"
#include "world/Countries/ICountry.h"

class SystemHandler;

namespace TQ::Gameplay::Planet {
class CountryHandler;
class PlanetSystem;
}  // namespace TQ::Gameplay::Planet
namespace TQ::GameStates {
class GameStateHandler;
}
namespace TQ::Gameplay::Services {
class IEnemyRegionAggressionPanel;
}

namespace TQ::Gameplay::Controllers {

class BattleHandler;
class FunnelHandler;
class OrblingDragCollector;

class AIBattleHandler : public Engine::Object, public IEntityComponentInit, public IEntityComponentUpdate {
public:
    using RegionPtr = std::shared_ptr<IRegion>;
    using CountryPtr = std::shared_ptr<ICountry>;

    // One running enemy attack.
    struct BattleData {
        CountryPtr AttackerCountry;
        CountryPtr DefenderCountry;
        RegionPtr StartRegion;
        RegionPtr EndRegion;
        // The target's troops as set up for the attack.
        std::shared_ptr<RegionArmyData> DefenderArmyData;
        // The attacking region's live troops.
        std::shared_ptr<RegionArmyData> AttackerArmyData;
        float AttackerBasePower = 0;
    };
    using BattleList = std::vector<std::shared_ptr<BattleData>>;
    using BattlesChanged = std::function<void(const BattleList&)>;
    // (start region, end region, attacker country, defender country)
    using RegionLost = std::function<void(const RegionPtr&, const RegionPtr&, const CountryPtr&, const CountryPtr&)>;

    // Queries
    // The running attacks in the order they began.
    const BattleList& Battles() const { return _aiBattles; }
    float AITimer() const { return _aiAttackTimer; }
    const std::string& StateUpdate() const { return _stateUpdate; }

    // Changes
    void Initialize(EntitySystem& system) override;
    void Update(float delta, EntitySystem& system) override;
    void SubscribeOnBattlesChanged(BattlesChanged callback) { _onBattlesChanged.Add(std::move(callback)); }
    void SubscribeOnRegionLost(RegionLost callback) { _onRegionLost.Add(std::move(callback)); }
    // A new random wait within the authored range, both ends included.
    void ResetAITimer();
    // The next update that counts starts an attack.
    void StartNextAttack() { _aiAttackTimer = 0; }
    // Listener of the battle engine's route end.
    void FunnelBattleEnd(const RegionPtr& startRegion, const RegionPtr& endRegion, bool stillInBattle);
    void GameStateChanged(const std::string& state) { _currentState = state; }
    // Tests and authoring.
    void SetStateUpdate(std::string state) { _stateUpdate = std::move(state); }
    void SetBattleTime(float minimum, float maximum) { _aiBattleTime = {minimum, maximum}; }

    static void Reflect(Engine::TypeBuilder<AIBattleHandler>& t);

private:
    void StartAttack();
    std::shared_ptr<RegionArmyData> SetUpTargetTroops(const RegionPtr& start, const RegionPtr& target) const;
    void RebuildFactoryTroops(IRegion& region, float power) const;
    bool IsPlayerRegion(const RegionPtr& region) const;
    bool RouteTouches(const RegionPtr& region) const;
    void BattlesChangedNow() { _onBattlesChanged.Invoke(_aiBattles); }

    glm::vec2 _aiBattleTime{120.0f, 180.0f};
    float _copyArmyPercent = 0.25f;
    float _stopAttackArmyPercent = 0.9f;
    std::string _stateUpdate;
    float _aiAttackTimer = 0;
    BattleList _toRemove;
    BattleList _aiBattles;
    BattleHandler* _battleHandler = nullptr;
    FunnelHandler* _funnelHandler = nullptr;
    OrblingDragCollector* _dragCollector = nullptr;
    TQ::GameStates::GameStateHandler* _gameStateHandler = nullptr;
    TQ::Gameplay::Planet::CountryHandler* _countryHandler = nullptr;
    TQ::Gameplay::Services::IEnemyRegionAggressionPanel* _aggressionPanel = nullptr;
    // The banner's scene part, to tell whether it still exists.
    Engine::WeakRef<Engine::Component> _aggressionPanelObject;
    std::string _currentState;
    Engine::Event<const RegionPtr&, const RegionPtr&, const CountryPtr&, const CountryPtr&> _onRegionLost;
    Engine::Event<const BattleList&> _onBattlesChanged;
};

}  // namespace TQ::Gameplay::Controllers
