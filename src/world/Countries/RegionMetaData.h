#pragma once
// Typed facts a region carries besides its units. The numbers are the keys in saved
// records and must not change.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"

enum class RegionMetaData : int { Type = 0, Army = 1, CurrentArmyPower = 2, Rebellion = 3, Battle = 4 };

// Marker of metadata values. Values are shared by reference with save records.
class IMetaData : public Engine::Object {};

class IRegionType : public IMetaData {
public:
    virtual std::string RegionType() const = 0;
};

// A factory region grows troops. Readers decide by the value's type, not by the text.
class FactoryRegionType final : public IRegionType {
public:
    std::string RegionType() const override { return "FactoryRegionType"; }
};

// An economic region earns income.
class EconomicRegionType final : public IRegionType {
public:
    std::string RegionType() const override { return "EconomicRegionType"; }
};

struct RegionArmyElementData {
    std::string ArmyKey;  // an army type key, or "ENEMY" for a plain strength
    float Amount = 0;
    int Level = 0;

    RegionArmyElementData() = default;
    RegionArmyElementData(std::string key, float amount, int level) : ArmyKey(std::move(key)), Amount(amount), Level(level) {}
    static RegionArmyElementData CopyFrom(const RegionArmyElementData& element) { return element; }
};

// The troops present in a region. One "ENEMY" entry alone is a plain strength.
class RegionArmyData final : public IMetaData {
public:
    static constexpr const char* EnemyKey = "ENEMY";

    std::vector<RegionArmyElementData> Data;

    static std::shared_ptr<RegionArmyData> CopyFrom(const RegionArmyData& armyData);
    bool IsPlainStrength() const { return Data.size() == 1 && Data[0].ArmyKey == EnemyKey; }
};

class RebellionData final : public IMetaData {
public:
    float CurrentProgress = 0;
};

// A boxed int: the battle mark is the int 1.
class IntMetaData final : public IMetaData {
public:
    explicit IntMetaData(int value = 0) : Value(value) {}
    int Value;
};

using MetaDataValue = std::shared_ptr<Engine::Object>;
using MetaDataDictionary = std::map<RegionMetaData, MetaDataValue>;
