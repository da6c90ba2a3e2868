#pragma once
// An attack route from a start region to an end region. Routes are compared by identity;
// the end region is empty while the route is still being dragged.
#include <memory>

#include "engine/core/Event.h"
#include "world/Countries/IRegion.h"

namespace TQ::Gameplay::Base {

class Funnel {
public:
    using RegionPtr = std::shared_ptr<IRegion>;

    Funnel(RegionPtr startRegion, RegionPtr endRegion) : _startRegion(std::move(startRegion)), _endRegion(std::move(endRegion)) {}

    const RegionPtr& StartRegion() const { return _startRegion; }
    const RegionPtr& EndRegion() const { return _endRegion; }

    // Raises OnEndRegionChanged, also for an empty region.
    void SetEndRegion(RegionPtr region) {
        _endRegion = std::move(region);
        OnEndRegionChanged.Invoke(*this);
    }
    void SetStartRegion(RegionPtr region) { _startRegion = std::move(region); }

    Engine::Event<Funnel&> OnEndRegionChanged;

private:
    RegionPtr _startRegion;
    RegionPtr _endRegion;
};

using FunnelPtr = std::shared_ptr<Funnel>;

}  // namespace TQ::Gameplay::Base
