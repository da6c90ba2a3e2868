#pragma once
// A region of the planet: units, metadata, explored flag and geometry.
#include <glm/vec3.hpp>

#include <memory>
#include <string>
#include <vector>

#include "world/Countries/IUnit.h"
#include "world/Countries/RegionMetaData.h"

class IForces {
public:
    virtual ~IForces() = default;
    virtual std::vector<std::shared_ptr<IArmy>>& Armies() = 0;
};

class IEstate {
public:
    virtual ~IEstate() = default;
    virtual std::vector<std::shared_ptr<IBuilding>>& Buildings() = 0;
    virtual void AddBuildingType(const std::string& key) = 0;
    virtual void AddArmyType(const std::string& key) = 0;
};

class IRegion : public virtual TQ::Gameplay::Base::IItem,
                public virtual TQ::Gameplay::Base::IChangeNotifier,
                public IForces,
                public IEstate {
public:
    virtual bool Explored() const = 0;
    // Raises the change event, also when the value did not change.
    virtual void SetExplored(bool explored) = 0;
    virtual const std::string& Name() const = 0;
    virtual void SetName(const std::string& name) = 0;
    // The strength the region was authored with; the power of its troops is
    // UnitLoader::GetArmyPower, and the troops themselves are read through RegionTroops.
    virtual int ArmyPower() const = 0;
    virtual void SetArmyPower(int power) = 0;
    virtual const glm::vec3& MiddlePosition() const = 0;
    virtual void SetMiddlePosition(const glm::vec3& position) = 0;
    virtual const std::vector<glm::vec3>& OutlineVertices() const = 0;
    virtual void SetOutlineVertices(std::vector<glm::vec3> vertices) = 0;
    virtual const std::vector<int>& Vertices() const = 0;
    // The persisted dictionary itself; null before the first AddMetaData or InitMetaData.
    virtual const std::shared_ptr<MetaDataDictionary>& MetaData() const = 0;
    virtual void SubscribeToUnits() = 0;
    virtual void TriggerChangeEvent() = 0;
    virtual void AddMetaData(RegionMetaData type, MetaDataValue data, bool runtimeOnly) = 0;
    virtual void RemoveMetaData(RegionMetaData type) = 0;
    // Takes the dictionary by reference (null accepted); no event.
    virtual void InitMetaData(std::shared_ptr<MetaDataDictionary> metadata) = 0;
    // The persisted entry, else the runtime one, else null.
    virtual MetaDataValue GetMetaData(RegionMetaData type) const = 0;
};
