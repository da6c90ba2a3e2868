#pragma once
// What the views need of an army or building type.
#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/Sprite.h"

class IGenerationData {
public:
    virtual ~IGenerationData() = default;
    virtual std::shared_ptr<Engine::Sprite> Icon() const = 0;
    virtual const std::string& Key() const = 0;
    virtual const std::string& DisplayName() const = 0;
    // The inline sprite tag of the unit's icon, "<sprite=N>", from its glyph index.
    virtual std::string GlyphSprite() const = 0;
    virtual int MaxLevel() const = 0;
    virtual float GetPrice(int level) const = 0;
    virtual std::string GetIncomeString(int level, int regions) const = 0;
    virtual std::string GetPriceString(int level, int regions) const = 0;

    // "<sprite=N>" for a glyph index N; a field that already holds a tag, or nothing, stays as it is.
    static std::string GlyphTag(std::string_view glyphIndex) {
        bool number = !glyphIndex.empty() &&
                      std::all_of(glyphIndex.begin(), glyphIndex.end(), [](unsigned char c) { return std::isdigit(c); });
        return number ? "<sprite=" + std::string(glyphIndex) + ">" : std::string(glyphIndex);
    }
};
