#pragma once
// Refills computer regions after a fight: when a route ends at or starts from a region the
// player does not hold, the region's troop entries climb back to its authored strength in
// _timeToRestore ticks. A new route touching the region cancels its refill; a running
// rebellion there pauses it. Nothing of it is saved.
#include <memory>
#include <vector>

#include "framework/EntitySystem/IEntityComponentInit.h"
#include "framework/EntitySystem/TickableEntity.h"
#include "world/Countries/ICountry.h"

namespace TQ::Gameplay::Planet {
class CountryHandler;
class PlanetSystem;
}  // namespace TQ::Gameplay::Planet

namespace TQ::Gameplay::Controllers {

class BattleHandler;
class PlayerCountryHandler;

class ArmyRestorer : public TickableEntity, public IEntityComponentInit {
public:
    using RegionPtr = std::shared_ptr<IRegion>;
    using CountryPtr = std::shared_ptr<ICountry>;

    class ArmyRestoreData {
    public:
        ArmyRestoreData(RegionPtr startRegion, RegionPtr worldRegion, float powerByTick)
            : PowerByTick(powerByTick), StartRegion(std::move(startRegion)), WorldRegion(std::move(worldRegion)) {}
        float PowerByTick;  // added to every troop entry per tick
        RegionPtr StartRegion;  // the authored copy
        RegionPtr WorldRegion;  // the live region
    };

    // Queries
    // Running refills in the order they started.
    const std::vector<std::shared_ptr<ArmyRestoreData>>& RestoreData() const { return _restoreData; }

    // Changes
    void Initialize(EntitySystem& system) override;
    // A route got its target.
    void BattleStart(const RegionPtr& startRegion, const RegionPtr& finalRegion);
    // A route's battle ended; finalInBattle: another route still fights at its end.
    void BattleEnd(const RegionPtr& startRegion, const RegionPtr& finalRegion, bool finalInBattle);
    // A rebellion in the region died out.
    void RebellionCompleted(const CountryPtr& country, const RegionPtr& region);
    // Starts one refill toward the region's authored strength.
    void RestoreRegion(const RegionPtr& region);

    static void Reflect(Engine::TypeBuilder<ArmyRestorer>& t);

protected:
    float TickTime() override { return _tickTime; }
    void Tick() override;

private:
    bool IsPlayerRegion(const RegionPtr& region) const;
    void RemoveRefillsOf(const RegionPtr& region);

    bool _onlyFromPlayerAttack = false;  // authored; read by nothing
    float _tickTime = 1.0f;
    float _timeToRestore = 10.0f;
    PlayerCountryHandler* _playerCountryHandler = nullptr;
    TQ::Gameplay::Planet::PlanetSystem* _planet = nullptr;
    TQ::Gameplay::Planet::CountryHandler* _countryHandler = nullptr;
    BattleHandler* _battleHandler = nullptr;
    std::vector<std::shared_ptr<ArmyRestoreData>> _restoreData;
    std::vector<std::shared_ptr<ArmyRestoreData>> _toRemoveData;
};

}  // namespace TQ::Gameplay::Controllers
