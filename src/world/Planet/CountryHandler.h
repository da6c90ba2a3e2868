#pragma once
// The registry and event hub of the world: live countries and regions by key, an
// untouched start copy, the saved records applied at start, region moves, the
// selection and the world queries.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/TypeRegistry.h"
#include "framework/GameStateSystem/IGameStateTransition.h"
#include "world/Countries/Conquer.h"
#include "world/Countries/CountryExceptor.h"
#include "world/Countries/ICountry.h"
#include "world/Planet/IPlanetComponent.h"
#include "world/Services/PlanetPresentationServices.h"

class SystemHandler;
class UnitLoader;

namespace TQ::Gameplay::Planet {

class CountrySaveData;
class PlanetSystem;

class CountryHandler : public Engine::Object, public IPlanetComponentInit, public TQ::GameStates::IGameStateTransition {
public:
    using CountryPtr = std::shared_ptr<ICountry>;
    using RegionPtr = std::shared_ptr<IRegion>;

    // The handler of the planet listed in these systems; null when there is none.
    static CountryHandler* From(SystemHandler* systems);

    void Init(PlanetSystem& planet) override;

    // Queries
    // The one holder of the player's country: null until the player-country controller sets it.
    const CountryPtr& PlayerCountry() const { return _playerCountry; }
    // The key the save named when the planet started; none when nothing was stored.
    const std::optional<std::string>& SavedPlayerCountryKey() const { return _savedPlayerCountryKey; }
    // Throws std::out_of_range for a key that is not a live country's.
    CountryPtr GetCountry(const std::string& countryKey) const;
    RegionPtr GetRegionByKey(const std::string& key) const;
    RegionPtr GetStartRegionData(const std::string& key) const;
    CountryPtr GetCountryByRegion(const RegionPtr& region) const;
    CountryPtr GetCountryByRegion(const IRegion* region) const;
    const std::vector<CountryPtr>& Countries() const { return _countryList; }
    // The planet's army tables and country lists (valid once the handler started).
    const UnitLoader& Units() const;
    const CountryExceptor& Exceptor() const;
    const RegionPtr& SelectedRegion() const { return _lastSelectedRegion; }
    std::vector<RegionPtr> GetClosestRegionsTo(const CountryPtr& country, int regionsRequired) const;
    // All of fromCountry's regions but its capital by angle to the region; none when only the capital is left.
    std::optional<std::vector<RegionPtr>> GetClosestRegionsTo(const RegionPtr& region, const CountryPtr& fromCountry) const;
    std::vector<RegionPtr> GetClosestStartRegionsTo(const CountryPtr& country, int regionsRequired) const;
    RegionPtr GetRandomWeakRegion() const;
    CountryPtr GetRandomCountry(const CountryPtr& except) const;
    CountryPtr GetRandomCountry(int regionsRequired) const;
    std::vector<std::string> TransitionKeys() const override { return {"battle_applying"}; }

    // Changes
    void SwitchRegion(const CountryPtr& source, const RegionPtr& sourceRegion, const CountryPtr& target, bool sendEvent);
    void RegionChangeRequest(const RegionPtr& attackerRegion, const RegionPtr& defenderRegion, const CountryPtr& attackerCountry,
                             const CountryPtr& defenderCountry);
    void ApplyRegionChanges(const BattleResult& battleResult);
    // An empty regionKey selects the country's first region.
    void SelectCountryAndRegion(const std::string& countryKey, const std::string& regionKey);
    void Deselect();
    // An empty countryKey explores the region in every country that holds it.
    void Explore(const std::string& regionKey, const std::string& countryKey);
    void ChangeCountryName(const std::string& countryKey, const std::string& name);
    void ChangeCountryFlag(const std::string& countryKey, std::shared_ptr<Engine::Sprite> flag);
    void SetLoadOnlyPlayerUnits(bool on) { _loadOnlyPlayerUnits = on; }

    // Set once per scene, when the player approves a country or a save names it.
    void SetPlayerCountry(const CountryPtr& country) { _playerCountry = country; }

    // Handlers

    // Events
    Engine::Event<CountryPtr, RegionPtr> OnRegionStatusChanged;
    Engine::Event<CountryPtr, RegionPtr, float> OnRegionSelected;
    Engine::Event<CountryPtr, RegionPtr> OnRegionDeselected;
    // (new owner, region), then (previous owner, none) after every move that announces itself.
    Engine::Event<CountryPtr, RegionPtr> OnRegionTerritoryChanged;
    Engine::Event<RegionPtr, RegionPtr, CountryPtr, CountryPtr> OnRegionTerritoryChangeRequest;
    TransitionEvent& OnTransition() override { return _onTransition; }

    static void Reflect(Engine::TypeBuilder<CountryHandler>& t);

private:
    void RegionStatusChanged(IRegion& region);
    void ApplySavedRecords(const std::vector<std::shared_ptr<CountrySaveData>>& records, const std::string& playerKey);
    CountryPtr OwnerByKey(const std::string& regionKey) const;
    static float Angle(const glm::vec3& a, const glm::vec3& b);

    bool _loadOnlyPlayerUnits = true;
    PlanetSystem* _planet = nullptr;
    std::vector<CountryPtr> _startCountries;
    CountryPtr _playerCountry;
    std::optional<std::string> _savedPlayerCountryKey;
    std::vector<CountryPtr> _countryList;  // registry order
    std::unordered_map<std::string, CountryPtr> _countries;
    std::unordered_map<std::string, RegionPtr> _regions;
    std::unordered_map<std::string, RegionPtr> _startRegions;
    SystemHandler* _systems = nullptr;
    RegionPtr _selectedRegion;
    RegionPtr _lastSelectedRegion;
    // The region whose selection is being announced, and whether a listener deselected it meanwhile.
    RegionPtr _announcing;
    bool _deselectedWhileAnnouncing = false;
    TransitionEvent _onTransition;
    std::vector<std::pair<IRegion*, Engine::ListenerId>> _regionListeners;
};

}  // namespace TQ::Gameplay::Planet
