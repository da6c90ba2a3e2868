#pragma once
// Announces the end of a playable country: the moment it has lost its last region.
#include <memory>

#include "engine/core/Event.h"
#include "engine/core/TypeRegistry.h"
#include "framework/EntitySystem/IEntityComponentInit.h"
#include "world/Countries/ICountry.h"

namespace TQ::Gameplay::Planet {
class CountryHandler;
}

namespace TQ::Gameplay::Controllers {

class CountryStatusTracker : public Engine::Object, public IEntityComponentInit {
public:
    void Initialize(EntitySystem& system) override;
    void RegionTerritoryChanged(const std::shared_ptr<ICountry>& country, const std::shared_ptr<IRegion>& region);

    Engine::Event<std::shared_ptr<ICountry>> OnCountryDestroyed;

private:
    TQ::Gameplay::Planet::CountryHandler* _countryHandler = nullptr;
};

}  // namespace TQ::Gameplay::Controllers
