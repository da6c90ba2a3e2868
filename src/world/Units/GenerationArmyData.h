#pragma once
// An army type: price and power of one unit per level.
#include "engine/core/TypeRegistry.h"
#include "framework/Economy/Base/Progression.h"
#include "world/Units/IGenerationData.h"

class GenerationArmyData : public Engine::Object, public IGenerationData {
public:
    std::shared_ptr<Engine::Sprite> Icon() const override;
    const std::string& Key() const override { return _key; }
    const std::string& DisplayName() const override { return _displayName; }
    std::string GlyphSprite() const override { return GlyphTag(_Glyphindex); }
    int MaxLevel() const override { return _maxLevel; }
    // The power progression at x = level, truncated toward zero.
    int GetPower(int level) const;
    float GetPrice(int level) const override { return _price.GetValue(float(level)); }
    // Armies show no income and no price text.
    std::string GetIncomeString(int, int) const override { return {}; }
    std::string GetPriceString(int, int) const override { return {}; }

    static void Reflect(Engine::TypeBuilder<GenerationArmyData>& t);

private:
    std::string _icon;  // sprite reference
    std::string _key;
    std::string _displayName;
    std::string _Glyphindex;
    int _maxLevel = 0;
    TQ::Gameplay::Base::Progression _price;
    TQ::Gameplay::Base::Progression _power;
};
