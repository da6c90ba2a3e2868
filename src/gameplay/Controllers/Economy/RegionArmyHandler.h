#pragma once
// Troop growth of the player's factory regions: once a second every built factory adds
// units to its army type's troop entry, up to the type's cap, and lifts the entry's level
// to its own. The troops are the regions' Army records; this component owns none. A region
// joins the registry when it is the player's and a factory region, and leaves it when it
// stops being either.
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/Event.h"
#include "framework/EntitySystem/IEntityComponentInit.h"
#include "framework/EntitySystem/TickableEntity.h"
#include "world/Countries/ICountry.h"
#include "world/Units/GenerationBuildingData.h"

namespace TQ::Gameplay::Controllers {

class BattleHandler;

class RegionArmyHandler : public TickableEntity, public IEntityComponentInit {
public:
    using RegionPtr = std::shared_ptr<IRegion>;
    using CountryPtr = std::shared_ptr<ICountry>;

    // Queries
    float GenerationMultiplier() const { return _generationMultiplier; }
    bool IsRegistered(const std::string& regionKey) const { return _registered.count(regionKey) != 0; }
    // Registered regions in the order they joined.
    const std::vector<RegionPtr>& RegionFactories() const { return _regionFactories; }
    // One entry per factory building of the region (level 0 included), Amount = its level, Level 0.
    std::shared_ptr<RegionArmyData> CreateArmyData(IRegion& region) const;

    // Changes
    void Initialize(EntitySystem& system) override;
    // Units added per tick; values below 1 give 1.
    void SetGenerationMultiplier(float multiplier) { _generationMultiplier = multiplier < 1.0f ? 1.0f : multiplier; }
    void PlayerCountrySelected(const CountryPtr& country);
    void RegionStatusChanged(const CountryPtr& country, const RegionPtr& region);
    void RegionTerritoryChanged(const CountryPtr& country, const RegionPtr& region);

    // After a registered region's growth step, also when nothing changed; not for a region in battle.
    Engine::Event<const RegionPtr&> OnRegionUpdated;

protected:
    float TickTime() override { return 1.0f; }
    void Tick() override;

private:
    void Register(const RegionPtr& region);
    void Unregister(const std::string& regionKey);
    void Grow(IRegion& region, RegionArmyData& troops) const;

    BattleHandler* _battleHandler = nullptr;
    CountryPtr _playerCountry;
    float _generationMultiplier = 1.0f;
    std::vector<RegionPtr> _regionFactories;
    std::unordered_set<std::string> _registered;
    std::map<std::string, std::shared_ptr<GenerationFactoryData>> _factories;
};

}  // namespace TQ::Gameplay::Controllers
