/*
 * Ties an attacking region to a snapshot of its troops, and fails construction when there is none.
 */
#include "gameplay/Base/RegionBattleData.h"

#include <stdexcept>

#include "world/Countries/RegionTroops.h"

namespace TQ::Gameplay::Base {

RegionBattleData::RegionBattleData(std::shared_ptr<IRegion> attackerRegion) : _attackerRegion(std::move(attackerRegion)) {
    // A null region ends in the same exception.
    _startRegionArmy = _attackerRegion ? RegionTroops::Snapshot(*_attackerRegion) : nullptr;
    if (!_startRegionArmy) throw std::logic_error("the region doesn't have an army!");
}

}  // namespace TQ::Gameplay::Base
