#pragma once
// The start of play. At the first start the planet goes into country selection until the
// player approves a country; at later starts the saved player record names the country,
// which is set up again at once. Either way OnPlayerCountrySelected is raised once. The
// country itself is held by the country registry (CountryHandler::PlayerCountry); this
// controller decides it and sets it there.
#include <glm/vec2.hpp>

#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/TypeRegistry.h"
#include "framework/EntitySystem/IEntityComponentInit.h"
#include "framework/GameStateSystem/IGameStateTransition.h"
#include "world/Countries/ICountry.h"
#include "world/Services/PlanetPresentationServices.h"

class SystemHandler;

namespace TQ::Gameplay::Planet {
class PlanetSystem;
class CountryHandler;
}  // namespace TQ::Gameplay::Planet

namespace TQ::Gameplay::Controllers {

class PlayerCountryHandler : public Engine::Object,
                             public IEntityComponentInit,
                             public TQ::GameStates::IGameStateTransition,
                             public TQ::Gameplay::Planet::IPlayerCountrySelection {
public:
    using CountryPtr = std::shared_ptr<ICountry>;

    static constexpr const char* StartRegionsKey = "PlayerStartRegions";
    // Regions the player's country had at approval, loaded at initialisation; balance
    // curves count conquests from it.
    int PLAYER_START_REGIONS = 0;

    // Queries
    // The country registry's; null without one.
    CountryPtr PlayerCountry() const;
    const CountryPtr& CurrentCountry() const { return _currentCountry; }
    int PlayerNewRegions() const;
    bool Selecting() const { return _selecting; }
    std::vector<std::string> TransitionKeys() const override { return {"first_approve", "load"}; }

    // Changes
    void Initialize(EntitySystem& system) override;
    // Selects the country's first region; selection continues through the region-selected event.
    void SelectCountryByKey(const std::string& key);
    // Makes the country chosen so far the player's; nothing without one.
    void ApprovePlayerCountry();

    // Events
    Engine::Event<CountryPtr> OnPlayerCountryApproved;
    Engine::Event<CountryPtr> OnCountrySelected;
    Engine::Event<CountryPtr>& OnPlayerCountrySelected() override { return _onPlayerCountrySelected; }
    TransitionEvent& OnTransition() override { return _onTransition; }

    static void Reflect(Engine::TypeBuilder<PlayerCountryHandler>& t);

private:
    void StartSelection();
    void LoadCountry();
    void SetupPlayerCountry();
    void EnsureCapitalTownHall(IRegion& capital);
    void PlanetRegionSelected(const CountryPtr& country, const std::shared_ptr<IRegion>& region);
    template <class T>
    T* Neighbour() const;

    std::string _capitalTownHall = "TOWN_HALL";
    glm::vec2 _cameraAngleOffset{0.0f};
    float _zoom = 0.27f;
    bool _selectFromStart = true;  // authored; read by nothing
    CountryPtr _currentCountry;
    TQ::Gameplay::Planet::PlanetSystem* _planet = nullptr;
    TQ::Gameplay::Planet::CountryHandler* _countryHandler = nullptr;
    SystemHandler* _systems = nullptr;
    Engine::ListenerId _regionSelectedListener = 0;
    bool _selecting = false;
    Engine::Event<CountryPtr> _onPlayerCountrySelected;
    TransitionEvent _onTransition;
};

}  // namespace TQ::Gameplay::Controllers
