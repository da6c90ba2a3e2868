#pragma once
// Pays power out of whole units: a unit worth more than still needed is taken whole and
// its surplus stays for the next payment; a payment that ran short is owed by the next.
#include "gameplay/Base/BaseGate.h"

class UnitLoader;

namespace TQ::Gameplay::Controllers {

class SystemArmyGate : public BaseGate {
public:
    // The army table gives each unit's power; it must outlive the gate.
    SystemArmyGate(std::shared_ptr<IRegion> region, const UnitLoader& units) : BaseGate(std::move(region)), _units(&units) {}

    float ResidualPower() const { return _residualPower; }
    // Sum of the amounts (units, not power).
    static float GetArmies(const RegionArmyData& army);

    // The shared result record (one "ENEMY" element, overwritten by every payment), or null.
    // Never pays zero or less: a target must never gain power from an attack.
    RegionArmyData* GetArmy(float requiredPower) override;

private:
    const UnitLoader* _units;
    float _residualPower = 0;
    // Bound at the first payment and kept, also when the region's record is replaced.
    std::shared_ptr<RegionArmyData> _regionArmyData;
    std::shared_ptr<RegionArmyData> _cacheRegionArmyData;
};

}  // namespace TQ::Gameplay::Controllers
