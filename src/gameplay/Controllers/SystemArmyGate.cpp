/*
 * Meets a demand for power by taking whole units from a region's troops, and carries the
 * difference between power taken and power paid over to the next call in _residualPower.
 */
#include "gameplay/Controllers/SystemArmyGate.h"

#include <algorithm>
#include <stdexcept>

#include "world/Countries/RegionTroops.h"
#include "world/Units/UnitLoader.h"

namespace TQ::Gameplay::Controllers {

float SystemArmyGate::GetArmies(const RegionArmyData& army) { return RegionTroops::Units(army); }

RegionArmyData* SystemArmyGate::GetArmy(float requiredPower) {
    if (!_regionArmyData) {
        if (_region) _regionArmyData = RegionTroops::Of(*_region);
        if (!_regionArmyData) return nullptr;
    }
    if (_regionArmyData->Data.empty() || GetArmies(*_regionArmyData) == 0.0f) return nullptr;

    // With units of power 5 and a demand of 3, one unit is taken, 3 is paid and 2 stays. The next
    // demand of 3 starts at 2, takes another unit and leaves 4.
    float p = _residualPower;
    while (p < requiredPower) {
        if (GetArmies(*_regionArmyData) <= 0.0f) break;
        const RegionArmyElementData* unit = RegionTroops::SilentTakeUnit(*_regionArmyData);
        p += float(_units->UnitPower(unit->ArmyKey, unit->Level));
        _residualPower = p;
    }
    float paid = std::min(p, requiredPower);
    if (paid <= 0.0f) {
        // The troops ran out while a debt was owed: nothing is paid and the debt stays as it is.
        _residualPower = p;
        return nullptr;
    }
    // Negative after a shortfall: 2 gathered against a demand of 3 leaves -1.
    _residualPower = p - requiredPower;
    if (!_cacheRegionArmyData) {
        _cacheRegionArmyData = std::make_shared<RegionArmyData>();
        _cacheRegionArmyData->Data.emplace_back(RegionArmyData::EnemyKey, 0.0f, 1);
    }
    _cacheRegionArmyData->Data[0].Amount = paid;
    return _cacheRegionArmyData.get();
}

}  // namespace TQ::Gameplay::Controllers
