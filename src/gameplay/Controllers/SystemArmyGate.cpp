#include "gameplay/Controllers/SystemArmyGate.h"

#include <algorithm>
#include <stdexcept>

#include "world/Units/UnitLoader.h"

namespace TQ::Gameplay::Controllers {

float SystemArmyGate::GetArmies(const RegionArmyData& army) {
    float sum = 0;
    for (const auto& e : army.Data) sum += e.Amount;
    return sum;
}

RegionArmyData* SystemArmyGate::GetArmy(float requiredPower) {
    if (!_regionArmyData) {
        if (_region) _regionArmyData = std::dynamic_pointer_cast<RegionArmyData>(_region->GetMetaData(RegionMetaData::Army));
        if (!_regionArmyData) return nullptr;
    }
    auto& elements = _regionArmyData->Data;
    if (elements.empty() || GetArmies(*_regionArmyData) == 0.0f) return nullptr;

    const auto& table = UnitLoader::ArmiesDictionary();
    float p = _residualPower;
    while (p < requiredPower) {
        if (GetArmies(*_regionArmyData) <= 0.0f) break;
        auto it = std::find_if(elements.begin(), elements.end(), [](const RegionArmyElementData& e) { return e.Amount > 0; });
        RegionArmyElementData& element = it != elements.end() ? *it : elements.front();
        element.Amount -= 1.0f;
        auto type = table.find(element.ArmyKey);
        if (type == table.end() || !type->second) throw std::out_of_range("No army type " + element.ArmyKey + " in the army table");
        p += float(type->second->GetPower(element.Level));
        _residualPower = p;
    }
    float paid = std::min(p, requiredPower);
    if (paid <= 0.0f) {
        // The troops ran out while a debt was owed: nothing is paid and the debt stays as it is.
        _residualPower = p;
        return nullptr;
    }
    _residualPower = p - requiredPower;
    if (!_cacheRegionArmyData) {
        _cacheRegionArmyData = std::make_shared<RegionArmyData>();
        _cacheRegionArmyData->Data.emplace_back(RegionArmyData::EnemyKey, 0.0f, 1);
    }
    _cacheRegionArmyData->Data[0].Amount = paid;
    return _cacheRegionArmyData.get();
}

}  // namespace TQ::Gameplay::Controllers
