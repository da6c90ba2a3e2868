#pragma once
// The region list behind the top bar's list button: the player's regions and the explored
// regions of other countries, each a row with flag, name, troop power and building icons.
// A row tap selects its region and zooms in; the random button offers a weak unexplored
// region for inspection. Rows follow inspections, region changes and conquests.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/scene/WeakRef.h"
#include "framework/EntitySystem/IEntityComponentInit.h"
#include "gameplay/Services/SurveyServices.h"
#include "world/Countries/ICountry.h"

class SystemHandler;

namespace Engine {
class Button;
}  // namespace Engine
namespace TQ::Gameplay::Planet {
class CountryHandler;
class PlanetSystem;
}  // namespace TQ::Gameplay::Planet
namespace TQ::Gameplay::Services {
class ICameraAnimationComponent;
class IPlanetCameraController;
}  // namespace TQ::Gameplay::Services

namespace TQ::Gameplay::Controllers {

class InspectionSystem;
class PlayerCountryHandler;

class InspectionListView : public Engine::Object, public Engine::Tracked, public IEntityComponentInit {
public:
    using CountryPtr = std::shared_ptr<ICountry>;
    using RegionPtr = std::shared_ptr<IRegion>;
    using Rows = std::map<std::string, Services::InspectionData>;

    // Queries
    const Rows& InspectionRows() const { return _inspectionData; }
    const Rows& PlayerRows() const { return _playerData; }
    // 0: the player's regions; 1: explored regions of other countries.
    int Mode() const { return _mode; }

    // Changes
    void Initialize(EntitySystem& system) override;
    // Hands the rows of the current mode to the panel and shows it.
    void Show();
    void SetPlayerMode();
    void SetInspectionMode();
    void InspectRandom();
    void ElementSelected(const std::string& countryKey, const std::string& regionKey);
    void RegionChanged(const CountryPtr& country, const RegionPtr& region);

    static void Reflect(Engine::TypeBuilder<InspectionListView>& t);

private:
    void PlayerCountrySelected(const CountryPtr& country);
    void RefreshPlayerRegions();
    Services::InspectionData Row(ICountry& country, IRegion& region) const;

    Services::IInspectionListPanel* _inspectionListPanel = nullptr;
    // The top bar's list button, once subscribed.
    Engine::WeakRef<Engine::Button> _listButton;
    float _inspectionZoom = 0.25f;
    std::string _powerSprite = "<sprite=30>";
    Rows _inspectionData;
    Rows _playerData;
    TQ::Gameplay::Planet::CountryHandler* _countryHandler = nullptr;
    InspectionSystem* _inspectionSystem = nullptr;
    Services::ICameraAnimationComponent* _cameraAnimation = nullptr;
    Services::IPlanetCameraController* _planetCamera = nullptr;
    TQ::Gameplay::Planet::PlanetSystem* _planet = nullptr;
    PlayerCountryHandler* _playerCountryHandler = nullptr;
    CountryPtr _playerCountry;
    int _mode = 0;
};

}  // namespace TQ::Gameplay::Controllers
