#pragma once
// A building type: price and income per level and the model templates it can show.
#include <memory>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/scene/Template.h"
#include "framework/Economy/Base/Progression.h"
#include "world/Units/GenerationArmyData.h"
#include "world/Units/IGenerationData.h"

class GenerationBuildingData : public Engine::Object, public IGenerationData {
public:
    std::shared_ptr<Engine::Sprite> Icon() const override;
    std::shared_ptr<Engine::Sprite> SmallIcon() const;
    const std::string& Key() const override { return _key; }
    const std::string& DisplayName() const override { return _displayName; }
    std::string GlyphSprite() const override { return GlyphTag(_Glyphindex); }
    int MaxLevel() const override { return _maxLevel; }
    const std::vector<Engine::TemplateRef>& Prefabs() const { return _prefabs; }
    // With an empty name the first template; else the first whose object is named so; null when none.
    std::shared_ptr<const Engine::Template> GetPrefab(const std::string& name) const;
    float GetPrice(int level) const override { return _price.GetValue(float(level)); }
    // Income per second before multipliers; 0 at level 0.
    virtual float GetIncome(int level) const;
    // "+{income} <sprite=0>/s"; "" at level 0.
    std::string GetIncomeString(int level, int regions) const override;
    // The price followed by the coin, "<sprite=0>"; "" at or above the maximum level.
    std::string GetPriceString(int level, int regions) const override;

    static void Reflect(Engine::TypeBuilder<GenerationBuildingData>& t);

protected:
    std::string IncomeLine(int level, int regions) const;

    std::string _icon;
    std::string _smallicon;
    std::string _Glyphindex;
    std::string _key;
    std::string _displayName;
    int _maxLevel = 0;
    std::vector<Engine::TemplateRef> _prefabs;
    TQ::Gameplay::Base::Progression _price;
    TQ::Gameplay::Base::Progression _income;
};

// A factory: a building that also produces units of one army type, up to a cap.
class GenerationFactoryData : public GenerationBuildingData {
public:
    const std::string& ArmyKey() const { return _armyKey; }
    int MaxUnitsCount() const { return _maxUnitsCount; }
    // The army type of ArmyKey in the unit tables that hold this factory; null when they
    // have none (the tables set it when they load).
    const GenerationArmyData* Army() const { return _army.get(); }
    void SetArmy(std::shared_ptr<const GenerationArmyData> army) { _army = std::move(army); }
    // The income line (when it earns) then "+{power} <sprite=30>/s".
    std::string GetIncomeString(int level, int regions) const override;

    static void Reflect(Engine::TypeBuilder<GenerationFactoryData>& t);

private:
    std::string _armyKey;
    int _maxUnitsCount = 0;
    std::shared_ptr<const GenerationArmyData> _army;
};
