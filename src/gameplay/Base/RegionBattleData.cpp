#include "gameplay/Base/RegionBattleData.h"

#include <stdexcept>

namespace TQ::Gameplay::Base {

RegionBattleData::RegionBattleData(std::shared_ptr<IRegion> attackerRegion) : _attackerRegion(std::move(attackerRegion)) {
    auto army = _attackerRegion ? std::dynamic_pointer_cast<RegionArmyData>(_attackerRegion->GetMetaData(RegionMetaData::Army)) : nullptr;
    if (!army) throw std::logic_error("the region doesn't have an army!");
    _startRegionArmy = RegionArmyData::CopyFrom(*army);
}

}  // namespace TQ::Gameplay::Base
