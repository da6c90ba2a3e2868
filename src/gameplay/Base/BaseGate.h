#pragma once
// A source of army power for an attack route: asked for power, it takes troops out of its
// region and hands the power back as a plain strength. A controller, kept beside the battle
// records that hold one.
#include <memory>

#include "world/Countries/IRegion.h"

namespace TQ::Gameplay::Controllers {

class BaseGate {
public:
    explicit BaseGate(std::shared_ptr<IRegion> region) : _region(std::move(region)) {}
    virtual ~BaseGate() = default;

    // A record with the power paid, or null when nothing can be paid.
    virtual RegionArmyData* GetArmy(float requiredPower) = 0;

protected:
    std::shared_ptr<IRegion> _region;
};

}  // namespace TQ::Gameplay::Controllers
