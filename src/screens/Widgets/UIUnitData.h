#pragma once
// Units of one type lost in a battle, as the result panel lists them.
#include <string>

struct UIUnitData {
    std::string GlyphSprite;  // the type's inline sprite tag
    std::string Key;          // army or building key
    int Amount = 0;

    UIUnitData(int amount, std::string glyphSprite, std::string key)
        : GlyphSprite(std::move(glyphSprite)), Key(std::move(key)), Amount(amount) {}
};
