#pragma once
// What the views need of an army or building type.
#include <memory>
#include <string>

#include "engine/ui/Sprite.h"

class IGenerationData {
public:
    virtual ~IGenerationData() = default;
    virtual std::shared_ptr<Engine::Sprite> Icon() const = 0;
    virtual const std::string& Key() const = 0;
    virtual const std::string& DisplayName() const = 0;
    // Index of the unit's icon in the inline text sprite sheet.
    virtual const std::string& GlyphSprite() const = 0;
    virtual int MaxLevel() const = 0;
    virtual float GetPrice(int level) const = 0;
    virtual std::string GetIncomeString(int level, int regions) const = 0;
    virtual std::string GetPriceString(int level, int regions) const = 0;
};
