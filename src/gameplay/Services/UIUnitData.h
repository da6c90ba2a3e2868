#pragma once
// One unit type of a battle result: its sprite tag, key and the number lost. The battle
// presentation builds the list, the win and lose panel shows it.
#include <string>

struct UIUnitData {
    std::string GlyphSprite;
    std::string Key;
    int Amount = 0;

    UIUnitData(int amount, std::string glyphSprite, std::string key)
        : GlyphSprite(std::move(glyphSprite)), Key(std::move(key)), Amount(amount) {}
};
