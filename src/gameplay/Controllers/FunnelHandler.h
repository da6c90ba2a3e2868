#pragma once
// The list of attack routes. Drags open a route per dragged own region and aim the open
// routes at the drop region; the drag end drops the routes still open. Every change calls
// the listeners with the whole (live) list.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/TypeRegistry.h"
#include "framework/EntitySystem/IEntityComponentInit.h"
#include "gameplay/Base/Funnel.h"

namespace TQ::Gameplay::Planet {
class CountryHandler;
}

namespace TQ::Gameplay::Controllers {

class FunnelHandler : public Engine::Object, public IEntityComponentInit {
public:
    using RegionPtr = std::shared_ptr<IRegion>;
    using FunnelList = std::vector<Base::FunnelPtr>;
    using FunnelsChanged = std::function<void(const FunnelList&)>;

    // Queries
    const FunnelList& Funnels() const { return _funnels; }
    bool FunnelExist(const Base::FunnelPtr& funnel) const;

    // Changes
    void Initialize(EntitySystem& system) override;
    void SetCountryHandler(TQ::Gameplay::Planet::CountryHandler* handler) { _countryHandler = handler; }
    void SubscribeOnFunnelsChanged(FunnelsChanged callback) { _onFunnelsChanged.Add(std::move(callback)); }
    // Adds an open route, announces, aims it and announces again.
    void AddFunell(const RegionPtr& startRegion, const RegionPtr& endRegion);
    // Announces also when the route was not in the list.
    void RemoveFunnel(const Base::FunnelPtr& funnel);
    void RemoveFunnel(const RegionPtr& startRegion, const RegionPtr& endRegion, bool includeAllEndRegion);

    // Drag handlers.
    void RegionsChanged(const std::vector<RegionPtr>& dragRegions);
    void DragStopped(const std::vector<RegionPtr>& dragRegions);

private:
    bool IsPlayerRegion(const RegionPtr& region) const;
    void Announce() { _onFunnelsChanged.Invoke(_funnels); }

    TQ::Gameplay::Planet::CountryHandler* _countryHandler = nullptr;
    FunnelList _funnels;
    Engine::Event<const FunnelList&> _onFunnelsChanged;
};

}  // namespace TQ::Gameplay::Controllers
