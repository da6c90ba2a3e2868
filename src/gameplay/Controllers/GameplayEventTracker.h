#pragma once
// The gameplay event bus: republishes the facts of the controllers and the world registry
// as one coded event with an argument list, and forwards every IEventCreator's events.
#include <memory>
#include <string>

#include "engine/core/TypeRegistry.h"
#include "framework/EntitySystem/IEntityComponentInit.h"
#include "gameplay/Base/IEventCreator.h"
#include "world/Countries/ICountry.h"

class SystemHandler;

namespace TQ::Gameplay::Planet {
class CountryHandler;
}

namespace TQ::Gameplay::Controllers {

class GameplayEventTracker : public Engine::Object, public IEntityComponentInit {
public:
    using CountryPtr = std::shared_ptr<ICountry>;
    using RegionPtr = std::shared_ptr<IRegion>;

    void Initialize(EntitySystem& system) override;

    // Bound to the country registry's change request and territory events.
    void RegionTerritoryChangeRequest(const RegionPtr& attackerRegion, const RegionPtr& defenderRegion,
                                      const CountryPtr& attackerCountry, const CountryPtr& defenderCountry);
    void RegionTerritoryChanged(const CountryPtr& country, const RegionPtr& region);

    // (code, arguments); the arguments are null for codes that carry none.
    Base::NamedEvent OnEventTriggered;

private:
    void Raise(const std::string& code, Base::EventArgs args = nullptr) { OnEventTriggered.Invoke(code, args); }
    void SubscribeToEventCreators(SystemHandler& systems);
    void SubscribeToConquestEvent(SystemHandler& systems);
    // The seven upgrade events, "unit_{key}_upgrade" and the rest.
    void SubscribeToUnitUpgradeEvent(SystemHandler& systems);
    void SubscribeToEndBattleVisualCutscene(SystemHandler& systems);
    void SubscribeToCollectables(SystemHandler& systems);
    void SubscribeToCountryStatusTracker(SystemHandler& systems);

    // The player's country as the registry holds it now.
    CountryPtr PlayerCountry() const;

    TQ::Gameplay::Planet::CountryHandler* _countryHandler = nullptr;
    CountryPtr _attackerCountry;
    CountryPtr _defenderCountry;
    RegionPtr _defenderRegion;
};

}  // namespace TQ::Gameplay::Controllers
