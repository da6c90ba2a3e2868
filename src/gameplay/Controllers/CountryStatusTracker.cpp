#include "gameplay/Controllers/CountryStatusTracker.h"

#include "engine/core/TypeReflection.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "world/Countries/CountryExceptor.h"
#include "world/Planet/CountryHandler.h"

namespace TQ::Gameplay::Controllers {

void CountryStatusTracker::Initialize(EntitySystem& system) {
    auto* handler = TQ::Gameplay::Planet::CountryHandler::From(system.Systems());
    _countryHandler = handler;
    if (!handler) return;
    handler->OnRegionTerritoryChanged += [this](auto country, auto region) { RegionTerritoryChanged(country, region); };
}

void CountryStatusTracker::RegionTerritoryChanged(const std::shared_ptr<ICountry>& country, const std::shared_ptr<IRegion>&) {
    if (!country || !country->Regions().empty()) return;
    if (_countryHandler && _countryHandler->Exceptor().IsBlacklisted(*country)) return;
    OnCountryDestroyed.Invoke(country);
}

}  // namespace TQ::Gameplay::Controllers

ENGINE_TYPE(TQ::Gameplay::Controllers::CountryStatusTracker, "TQ.Gameplay.Controllers.CountryStatusTracker", IEntityComponentInit);
