#pragma once
// One attacker of a target region: the attacking region and a copy of its troops as they
// were when it joined.
#include <memory>

#include "world/Countries/IRegion.h"

namespace TQ::Gameplay::Base {

class RegionBattleData {
public:
    // Throws std::logic_error "the region doesn't have an army!" for a region without troops.
    explicit RegionBattleData(std::shared_ptr<IRegion> attackerRegion);

    const std::shared_ptr<RegionArmyData>& StartRegionArmy() const { return _startRegionArmy; }
    const std::shared_ptr<IRegion>& AttackerRegion() const { return _attackerRegion; }

private:
    std::shared_ptr<RegionArmyData> _startRegionArmy;
    std::shared_ptr<IRegion> _attackerRegion;
};

}  // namespace TQ::Gameplay::Base
