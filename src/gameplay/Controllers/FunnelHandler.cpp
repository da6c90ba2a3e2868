/*
 * Keeps the list of routes and lets a region drag open, aim and drop them. Initialize hooks the
 * collector's two drag events: RegionsChanged works through the dragged regions while the drag
 * runs, and DragStopped clears up after it. A route whose end region is null counts as open, and
 * both drag handlers decide by that alone. The country handler tells own regions from others, so
 * it must be set before drags arrive.
 */
#include "gameplay/Controllers/FunnelHandler.h"

#include <algorithm>

#include "engine/core/TypeReflection.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "gameplay/Controllers/OrblingDragCollector.h"
#include "world/Countries/RegionBattleMark.h"
#include "world/Planet/CountryHandler.h"

namespace TQ::Gameplay::Controllers {

using Base::Funnel;
using Base::FunnelPtr;

// Compares pointers, so a different route object with the same two regions does not count as
// present.
bool FunnelHandler::FunnelExist(const FunnelPtr& funnel) const {
    return std::find(_funnels.begin(), _funnels.end(), funnel) != _funnels.end();
}

void FunnelHandler::Initialize(EntitySystem& system) {
    _funnels.clear();
    OrblingDragCollector* collector = nullptr;
    if (system.TryGetEntityComponent<OrblingDragCollector>(collector) && collector) {
        collector->SubscribeOnDragRegionsChanged([this](const std::vector<RegionPtr>& d) { RegionsChanged(d); });
        collector->SubscribeOnDragStopped([this](const std::vector<RegionPtr>& d) { DragStopped(d); });
    }
    _countryHandler = TQ::Gameplay::Planet::CountryHandler::From(system.Systems());
}

// Without a country handler, a player country or a region the answer is false, and RegionsChanged
// then treats the region as a target.
bool FunnelHandler::IsPlayerRegion(const RegionPtr& region) const {
    if (!_countryHandler || !_countryHandler->PlayerCountry() || !region) return false;
    const auto& regions = _countryHandler->PlayerCountry()->Regions();
    return std::find(regions.begin(), regions.end(), region) != regions.end();
}

void FunnelHandler::AddFunell(const RegionPtr& startRegion, const RegionPtr& endRegion) {
    auto funnel = std::make_shared<Funnel>(startRegion, nullptr);
    _funnels.push_back(funnel);
    Announce();
    funnel->SetEndRegion(endRegion);
    Announce();
}

void FunnelHandler::RemoveFunnel(const FunnelPtr& funnel) {
    auto it = std::find(_funnels.begin(), _funnels.end(), funnel);
    if (it != _funnels.end()) _funnels.erase(it);
    Announce();
}

// With routes A-E, B-E and A-F, the call (A, E, false) removes only A-E, while (A, E, true)
// removes A-E and B-E.
void FunnelHandler::RemoveFunnel(const RegionPtr& startRegion, const RegionPtr& endRegion, bool includeAllEndRegion) {
    std::erase_if(_funnels, [&](const FunnelPtr& f) {
        return (f->StartRegion() == startRegion && f->EndRegion() == endRegion) || (includeAllEndRegion && f->EndRegion() == endRegion);
    });
    Announce();
}

void FunnelHandler::RegionsChanged(const std::vector<RegionPtr>& dragRegions) {
    // The listener may change the list it is handed; walk a copy of the drag list.
    const std::vector<RegionPtr> regions = dragRegions;
    // For own regions A and B and a foreign E, A and B each gain an open route, then E becomes the
    // end of both. When the same list comes again, A and B are reopened and E aims them once more.
    for (const auto& r : regions) {
        const bool isPlayerRegion = IsPlayerRegion(r);
        FunnelPtr first;
        if (isPlayerRegion) {
            auto it = std::find_if(_funnels.begin(), _funnels.end(), [&](const FunnelPtr& f) { return f->StartRegion() == r; });
            if (it != _funnels.end()) first = *it;
            if (first) first->SetEndRegion(nullptr);
        }
        // An own region carrying a battle mark is a valid target too; without the mark, passing
        // over it leaves the other open routes open.
        const bool inBattle = r && RegionBattleMark::Has(*r);
        const FunnelList snapshot = _funnels;
        for (const auto& f : snapshot) {
            if (f->EndRegion() || f->StartRegion() == r) continue;
            if (!isPlayerRegion || inBattle) f->SetEndRegion(r);
        }
        // A route found above is reused, so dragging over the same start again adds no second one.
        if (!first && isPlayerRegion) {
            _funnels.push_back(std::make_shared<Funnel>(r, nullptr));
            Announce();
        }
    }
}

void FunnelHandler::DragStopped(const std::vector<RegionPtr>& dragRegions) {
    std::erase_if(_funnels, [&](const FunnelPtr& f) {
        return !f->EndRegion() && std::find(dragRegions.begin(), dragRegions.end(), f->StartRegion()) != dragRegions.end();
    });
    Announce();
}

}  // namespace TQ::Gameplay::Controllers

ENGINE_TYPE(TQ::Gameplay::Controllers::FunnelHandler, "TQ.Gameplay.Controllers.FunnelHandler", IEntityComponentInit);
