#pragma once
// The world is saved region by region: every change or arrival of a region makes a
// snapshot record stored under the region's key; the planet key holds the list of
// every region key saved so far, each once.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "framework/SaveSystem/SaveLoad/ISaveSubject.h"
#include "framework/SaveSystem/SaveLoad/SaveData.h"
#include "world/Countries/ICountry.h"
#include "world/Planet/IPlanetComponent.h"

namespace TQ::Gameplay::Planet {

class CountryHandler;

struct BuildingSaveData {
    int Level = 0;
    std::string Key;
    std::shared_ptr<TransformData> TransformInfo;  // the building's own record
};

struct ArmySaveData {
    int Level = 0;
    std::string Key;
};

// One region's record. Holds the region's metadata dictionary and the buildings'
// placements by reference: what is written is their state at the flush.
class CountrySaveData : public SaveLoad::SaveSubjectEvents {
public:
    std::string CountryKey;
    std::string RegionKey;
    std::string CapitalKey;
    std::string CountryName;
    bool Explored = false;
    std::vector<BuildingSaveData> Buildings;
    std::vector<ArmySaveData> Armies;
    std::shared_ptr<MetaDataDictionary> MetaData;

    std::string Key() const override { return RegionKey; }
    int Slot() const override { return 0; }
    bool Active() const override { return true; }
    // Takes every field but the region key from a stored value; nothing when it is absent.
    void Load(const SaveLoad::SaveData& data) override;
    SaveLoad::SaveData GetData() override;

    Engine::Json ToJson() const;
    void FromJson(const Engine::Json& json);
};

class PlanetSaveSubject : public Engine::Object, public SaveLoad::SaveSubjectEvents, public IPlanetComponentInit {
public:
    void Init(PlanetSystem& planet) override;

    std::string Key() const override { return _planetKey; }
    int Slot() const override { return _defaultSlot; }
    bool Active() const override { return _active; }
    // The records read at load; null when nothing was loaded.
    const std::shared_ptr<std::vector<std::shared_ptr<CountrySaveData>>>& Countries() const { return _loadedCountries; }
    const std::vector<std::string>& SavedRegions() const { return _savedRegions; }

    void Load(const SaveLoad::SaveData& data) override;
    // Hands every queued record to the observer, then the region-key list.
    SaveLoad::SaveData GetData() override;

    void RegionTerritoryChanged(const std::shared_ptr<ICountry>& country, const std::shared_ptr<IRegion>& region);
    void RegionChanged(const std::shared_ptr<ICountry>& country, const std::shared_ptr<IRegion>& region) {
        RegionTerritoryChanged(country, region);
    }

    void SetKey(std::string key) { _planetKey = std::move(key); }

    static void Reflect(Engine::TypeBuilder<PlanetSaveSubject>& t);

private:
    bool _active = true;
    int _defaultSlot = 0;
    std::string _planetKey = "Planet";
    std::shared_ptr<std::vector<std::shared_ptr<CountrySaveData>>> _loadedCountries;
    CountryHandler* _countryHandler = nullptr;
    std::vector<std::string> _savedRegions;
    std::deque<std::shared_ptr<CountrySaveData>> _regionsToSave;
    PlanetSystem* _planet = nullptr;
};

}  // namespace TQ::Gameplay::Planet
