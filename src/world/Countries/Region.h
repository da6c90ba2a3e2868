/*
 * Holds a region's authored data, units, metadata and explored flag behind the IRegion interface.
 * The plain setters only store, while the methods that notify invoke _onChanged, to which chained
 * units forward their own changes. Armies and Buildings expose the live lists; a unit pushed in
 * directly gets no handler at that point, unlike one added through AddArmyType or AddBuildingType.
 */
#pragma once
// A region record. Changes raise OnChanged for: Explored written, metadata added or
// removed, TriggerChangeEvent, and level changes of chained units; nothing else.
#include <glm/vec4.hpp>

#include "engine/core/TypeRegistry.h"
#include "world/Countries/IRegion.h"
#include "world/Countries/Unit.h"

class Region : public Engine::Object, public IRegion {
public:
    Region() = default;
    explicit Region(std::string key) : _regionKey(std::move(key)) {}
    // Deep copy without metadata, explored flag or subscribers.
    static std::shared_ptr<Region> CopyFrom(const IRegion& region);
    // Authored form: "_regionKey", "_regionName", ..., "_buildings", "_armies".
    static std::shared_ptr<Region> FromJson(const Engine::Json& json);

    const std::string& Key() const override { return _regionKey; }
    bool Explored() const override { return _explored; }
    const std::string& Name() const override { return _regionName; }
    int ArmyPower() const override { return _armyPower; }
    const glm::vec3& MiddlePosition() const override { return _middlePosition; }
    const std::vector<glm::vec3>& OutlineVertices() const override { return _outlineVertices; }
    const std::vector<int>& Vertices() const override { return _regionVertices; }
    int MaxBuildingsLevel() const { return _maxBuildingsLevel; }
    int MaxArmiesLevel() const { return _maxArmiesLevel; }
    // Persisted entries only; runtime ones such as the battle mark are reached through
    // GetMetaData.
    const std::shared_ptr<MetaDataDictionary>& MetaData() const override { return _metadata; }
    MetaDataValue GetMetaData(RegionMetaData type) const override;
    std::vector<std::shared_ptr<IArmy>>& Armies() override { return _armies; }
    std::vector<std::shared_ptr<IBuilding>>& Buildings() override { return _buildings; }
    bool Subscribed() const { return _subscribed; }

    void SetExplored(bool explored) override;
    void SetName(const std::string& name) override { _regionName = name; }
    void SetArmyPower(int power) override { _armyPower = power; }
    void SetMiddlePosition(const glm::vec3& position) override { _middlePosition = position; }
    void SetOutlineVertices(std::vector<glm::vec3> vertices) override { _outlineVertices = std::move(vertices); }
    void AddMetaData(RegionMetaData type, MetaDataValue data, bool runtimeOnly) override;
    void RemoveMetaData(RegionMetaData type) override;
    // Replaces the persisted dictionary alone, so runtime entries stay and still win in
    // GetMetaData. Later persisted writes go into the caller's own dictionary.
    void InitMetaData(std::shared_ptr<MetaDataDictionary> metadata) override { _metadata = std::move(metadata); }
    void SubscribeToUnits() override;
    void TriggerChangeEvent() override { _onChanged.Invoke(*this); }
    void AddBuildingType(const std::string& key) override;
    void AddArmyType(const std::string& key) override;
    // Authoring operations.
    void AddVertice(int index) { _regionVertices.push_back(index); }
    void UpdateKey(const std::string& key) { _regionKey = key; }
    void UpdateUnits(const std::vector<std::shared_ptr<IArmy>>& armies, const std::vector<std::shared_ptr<IBuilding>>& buildings);

    OnChangedEvent& OnChanged() override { return _onChanged; }

private:
    // Forwards the unit's change event to this region's; each call adds another handler.
    void Chain(IUnit& unit);

    std::string _regionKey;
    std::string _regionName;
    // This limit and the next are carried from JSON and through CopyFrom, but Region itself does
    // not clamp a level to them.
    int _maxBuildingsLevel = 0;
    int _maxArmiesLevel = 0;
    int _armyPower = 0;
    std::vector<int> _regionVertices;
    std::vector<glm::vec3> _outlineVertices;
    glm::vec3 _middlePosition{0.0f};
    std::vector<std::shared_ptr<IBuilding>> _buildings;
    std::vector<std::shared_ptr<IArmy>> _armies;
    // AddMetaData creates this one even when it writes a runtime entry, so non-null does not mean
    // non-empty.
    std::shared_ptr<MetaDataDictionary> _metadata;
    // Not returned by MetaData(); a persisted write to the same key erases the entry here.
    std::shared_ptr<MetaDataDictionary> _runtimeMetadata;
    bool _explored = false;
    OnChangedEvent _onChanged;
    // Set by SubscribeToUnits and left false by CopyFrom, so a copy can still chain its own units.
    bool _subscribed = false;
};

// A development variant that knows its colour and country; the running game makes none.
class RegionDev : public Region {
public:
    explicit RegionDev(std::string regionKey) : Region(std::move(regionKey)) {}
    glm::vec4 Color{1.0f};
    // Null until set, and not freed by this class.
    class Country* Country = nullptr;
};
