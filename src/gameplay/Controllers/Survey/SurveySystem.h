#pragma once
// Exploring enemy regions. Selecting an unexplored region offers it for a price in soft
// currency (or a rewarded ad) that grows with every explored region and with the arc from
// the player's capital. In the timed game states the inspection is a saved countdown of
// arc / speed seconds ("inspection" time actions); elsewhere the region is explored at once.
#include <glm/vec3.hpp>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/WeakRef.h"
#include "framework/EntitySystem/IEntityComponentInit.h"
#include "framework/Economy/Base/BigNumber.h"
#include "framework/GlobalUtils/SphereObject.h"
#include "framework/TimeAction/ITimeActionSystem.h"
#include "gameplay/Base/IEventCreator.h"
#include "gameplay/Services/IRewardADRequestable.h"
#include "gameplay/Services/SurveyServices.h"
#include "world/Countries/ICountry.h"
#include "world/Services/PlanetPresentationServices.h"

namespace TQ::GameStates {
class GameStateHandler;
}
namespace TQ::Gameplay::Planet {
class CountryHandler;
}
namespace TQ::Gameplay::Services {
class ICameraAnimationComponent;
class IOrblingHandler;
}  // namespace TQ::Gameplay::Services

namespace TQ::Gameplay::Controllers {

class InspectionSettings;
class PlayerCountryHandler;

class InspectionSystem : public Engine::Object,
                         public IEntityComponentInit,
                         public TimeActions::ITimeActionSystem,
                         public TQ::SDK::IRewardADRequestable,
                         public Base::IEventCreator,
                         public TQ::Gameplay::Planet::IRegionInspection {
public:
    using CountryPtr = std::shared_ptr<ICountry>;
    using RegionPtr = std::shared_ptr<IRegion>;
    using BigNumber = TQ::Gameplay::Base::BigNumber;
    static constexpr const char* ActionType = "inspection";
    static constexpr const char* Placement = "inspect_region";

    // The payload of one countdown, saved with it.
    struct Inspection {
        std::string CountryKey;
        std::string RegionKey;
        glm::vec3 Target{0.0f};

        Engine::Json ToJson() const;
        static Inspection FromJson(const Engine::Json& json);
    };

    // Queries
    // The price of a region `angle` degrees of arc from the capital; 0 without a player country.
    float CalculateCost(float angle) const;
    float CurrentCost() const { return _currentCost; }
    int InspectedRegions() const { return _inspectedRegions; }
    const std::vector<Inspection>& Inspections() const { return _inspections; }
    bool IsInspecting(const std::string& regionKey) const;
    const RegionPtr& SelectedRegion() const { return _selectedRegion; }
    float InspectionSpeed() const { return _inspectionSpeed; }
    const std::vector<std::string>& TimeActionStates() const { return _timeActionStates; }
    std::string Type() const override { return ActionType; }
    const std::vector<std::string>& EventNames() const override { return _eventNames; }

    // Changes
    void Initialize(EntitySystem& system) override;
    void SetTimeActionStates(std::vector<std::string> states) { _timeActionStates = std::move(states); }
    void SetInspectionSpeed(float degreesPerSecond) { _inspectionSpeed = degreesPerSecond; }
    void SetSettings(std::shared_ptr<InspectionSettings> settings) { _inspectionSettings = std::move(settings); }
    // byAD: for a rewarded ad; otherwise paid in soft currency when the wallet holds the price.
    void Inspect(bool byAD);
    // Flies the camera to the running inspection of the region; nothing when there is none.
    void InspectFromView(const std::string& regionKey);
    void SelectRandomWeakRegion();
    void Load(const TimeActions::TimeActionList& actions) override;
    void UpdateData(const TimeActions::TimeActionList& actions) override;
    void RegionSelected(const CountryPtr& country, const RegionPtr& region, float angle);
    void RegionDeselected();

    // Events
    // (country, region, degrees per second; 0 for an inspection done at once)
    Engine::Event<const CountryPtr&, const RegionPtr&, float> OnRegionInspectRequested;
    Engine::Event<CountryPtr, RegionPtr>& OnRegionInspected() override { return _onRegionInspected; }
    Engine::Event<std::shared_ptr<TimeActions::TimeAction>>& OnTimeActionRequest() override { return _onTimeActionRequest; }
    RewardADRequestEvent& OnRewardADRequest() override { return _onRewardADRequest; }
    // (the region's orbling, which may be missing; the price)
    Engine::Event<SphereObject*, const BigNumber&> OnRegionToInspectSelected;
    Engine::Event<> OnRegionToInspectDeselected;
    Engine::Event<const std::vector<Services::InpectionUIData>&> OnInspectionDataChanged;
    Base::NamedEvent& OnEvent() override { return _onEvent; }

    static void Reflect(Engine::TypeBuilder<InspectionSystem>& t);

private:
    void PlayerCountrySelected(const CountryPtr& country);
    void InspectSelectedRegion();
    void RegionInspected(TimeActions::TimeAction& action);
    int CountExploredRegions() const;
    CountryPtr PlayerCountry() const;

    std::vector<std::string> _timeActionStates;
    float _inspectionSpeed = 10.0f;
    std::string _inspectionSprite;  // authored; not read
    std::shared_ptr<InspectionSettings> _inspectionSettings;
    float _inspectionZoom = 0.25f;                              // not read
    std::string _inspectionText = "Inspection";                // not read
    std::string _inspectionProcessText = "REGION INSPECTING...";  // not read
    std::vector<Inspection> _inspections;
    float _currentCost = 0.0f;
    int _inspectedRegions = 0;
    RegionPtr _selectedRegion;
    CountryPtr _selectedCountry;
    CountryPtr _playerCountry;
    Engine::WeakRef<SphereObject> _pivotPoint;
    TQ::GameStates::GameStateHandler* _gameStateHandler = nullptr;
    TQ::Gameplay::Planet::CountryHandler* _countryHandler = nullptr;
    Services::IOrblingHandler* _orblingHandler = nullptr;
    Services::ICameraAnimationComponent* _cameraAnimation = nullptr;
    PlayerCountryHandler* _playerCountryHandler = nullptr;
    const std::vector<std::string> _eventNames{"region_inspecting"};
    Engine::Event<CountryPtr, RegionPtr> _onRegionInspected;
    Engine::Event<std::shared_ptr<TimeActions::TimeAction>> _onTimeActionRequest;
    RewardADRequestEvent _onRewardADRequest;
    Base::NamedEvent _onEvent;
};

}  // namespace TQ::Gameplay::Controllers
