/*
 * Looks up an army type's sprite and its power per level, and binds its stored fields by name for
 * reflection.
 */
#include "world/Units/GenerationArmyData.h"

#include <cmath>

#include "engine/core/TypeReflection.h"

std::shared_ptr<Engine::Sprite> GenerationArmyData::Icon() const {
    return _icon.empty() ? nullptr : Engine::Sprite::Find(_icon);
}

// The cast drops the fraction after the level is looked up, so a progression value of 12.9 counts
// as 12 in battle sums and in displayed text.
int GenerationArmyData::GetPower(int level) const { return int(std::trunc(_power.GetValue(float(level)))); }

void GenerationArmyData::Reflect(Engine::TypeBuilder<GenerationArmyData>& t) {
    t.Field("_icon", &GenerationArmyData::_icon)
        .Field("_key", &GenerationArmyData::_key)
        .Field("_displayName", &GenerationArmyData::_displayName)
        .Field("_Glyphindex", &GenerationArmyData::_Glyphindex)
        .Field("_maxLevel", &GenerationArmyData::_maxLevel)
        .Field("_price", &GenerationArmyData::_price)
        .Field("_power", &GenerationArmyData::_power);
}

ENGINE_TYPE(GenerationArmyData, "GenerationArmyData");
