#pragma once
// The battle engine: one battle record per attack route and one attacker list per target.
// While the game state is one of _states, every armed route pays power out of its start
// region through its gate each payment period, and the target's last troop entry with
// units loses it (or gains it on a reinforcement). A target worn down to nothing changes owner.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/TypeRegistry.h"
#include "framework/EntitySystem/IEntityComponentInit.h"
#include "framework/EntitySystem/IEntityComponentUpdate.h"
#include "framework/GameStateSystem/IGameStateTransition.h"
#include "gameplay/Base/Funnel.h"
#include "gameplay/Base/FunnelBattleData.h"
#include "gameplay/Base/RegionBattleData.h"
#include "world/Units/UnitLoader.h"

class SystemHandler;

namespace TQ::Gameplay::Planet {
class CountryHandler;
}
namespace TQ::Gameplay::Services {
class ICameraAnimationComponent;
}

namespace TQ::Gameplay::Controllers {

class FunnelHandler;

class BattleHandler : public Engine::Object,
                      public IEntityComponentInit,
                      public IEntityComponentUpdate,
                      public TQ::GameStates::IGameStateTransition {
public:
    using RegionPtr = std::shared_ptr<IRegion>;
    using Attackers = std::vector<Base::RegionBattleData>;
    using FunnelList = std::vector<Base::FunnelPtr>;

    // Queries
    // Some route with a battle record (open ones too) starts or ends in the region, or is
    // armed against it.
    bool InBattle(const RegionPtr& region) const;
    bool Active() const;
    const std::string& CurrentState() const { return _currentState; }
    // Null for a route without a record.
    const Base::FunnelBattleData* BattleData(const Base::FunnelPtr& funnel) const;
    // Null when the region is no target.
    const Attackers* Battle(const RegionPtr& target) const;
    std::vector<std::string> TransitionKeys() const override { return {"start"}; }

    // Changes
    void Initialize(EntitySystem& system) override;
    void Update(float delta, EntitySystem& system) override;
    void GameStateChanged(const std::string& state);
    // Listeners of the events raised here may change the route list: the pass that change
    // starts brings everything up to date, and this one stops.
    void FunnelsChanged(const FunnelList& funnels);
    // Tests and authoring.
    void SetStates(std::vector<std::string> states) { _states = std::move(states); }
    void SetRates(float tickDamageMultiplier, float damageGenerationDelay) {
        _tickDamageMultiplier = tickDamageMultiplier;
        _damageGenerationDelay = damageGenerationDelay;
    }

    // Events
    Engine::Event<const RegionPtr&, const Attackers&> OnBattleStart;
    Engine::Event<const RegionPtr&, const Attackers&> OnBattleUpdate;
    // (attacker region, target, attackers, conquered)
    Engine::Event<const RegionPtr&, const RegionPtr&, const Attackers&, bool> OnBattleEnd;
    Engine::Event<const RegionPtr&, const RegionPtr&> OnFunnelBattleStart;
    // (start, end, end region still in battle)
    Engine::Event<const RegionPtr&, const RegionPtr&, bool> OnFunnelBattleEnd;
    Engine::Event<bool> OnBattlesUpdateActive;
    TransitionEvent& OnTransition() override { return _onTransition; }

    static void Reflect(Engine::TypeBuilder<BattleHandler>& t);

private:
    struct BattleRecord : Base::FunnelBattleData {
        // Armed against DefenderRegion by a route-list change, until the route is re-armed,
        // dropped or that region's battle ends. Only armed routes pay and do damage.
        bool armed = false;
    };
    struct FunnelEntry {
        Base::FunnelPtr funnel;
        std::unique_ptr<BattleRecord> data;
    };
    struct TargetEntry {
        RegionPtr target;
        Attackers attackers;
    };

    bool IsPlayerRegion(const RegionPtr& region) const;
    std::unique_ptr<BattleRecord> TakeRecord(const Base::FunnelPtr& funnel);
    BattleRecord* Record(const Base::FunnelPtr& funnel) const;
    TargetEntry* Target(const RegionPtr& region);
    // Ends the region's battle: the routes armed against it are disarmed.
    void RemoveTarget(const RegionPtr& region);
    void MarkTarget(const RegionPtr& region);
    void ResultCheck(const Base::FunnelPtr& funnel);
    void Conquer(const RegionPtr& start, const RegionPtr& end, const Base::FunnelPtr& funnel);
    void ClearMarkIfFree(const RegionPtr& region);
    static float ArcAngle(const glm::vec3& a, const glm::vec3& b);
    static bool HasArmy(const RegionPtr& region);
    // The planet's army table; without a planet, one the handler reads itself.
    const UnitLoader& Units() const { return _planetUnits ? *_planetUnits : _ownUnits; }

    std::vector<std::string> _states;
    float _minTickDamage = 10.0f;
    float _tickDamageMultiplier = 0.1f;
    float _damageGenerationDelay = 1.0f;
    float _damageDistanceDelayMultiplier = 0.2f;
    SystemHandler* _systems = nullptr;
    TQ::Gameplay::Planet::CountryHandler* _countryHandler = nullptr;
    const UnitLoader* _planetUnits = nullptr;
    UnitLoader _ownUnits;
    FunnelHandler* _funnelHandler = nullptr;
    TQ::Gameplay::Services::ICameraAnimationComponent* _cameraAnimationComponent = nullptr;
    // Insertion order; the index finds a route's record.
    std::vector<FunnelEntry> _funnelBattles;
    std::unordered_map<const Base::Funnel*, BattleRecord*> _funnelIndex;
    // Counts route-list changes, so a pass can tell that a listener started a newer one.
    unsigned _changeCount = 0;
    std::vector<TargetEntry> _battles;
    std::vector<Base::FunnelPtr> _cacheFunnelsToRemove;
    std::string _currentState;
    bool _active = false;
    TransitionEvent _onTransition;
};

}  // namespace TQ::Gameplay::Controllers
