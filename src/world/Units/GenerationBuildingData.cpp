/*
 * Turns a building type's progressions into income and price figures and into the rich text that
 * shows them, and picks its model template by name. The displayed figures are the per-level values
 * scaled by balance multipliers that depend on the region count, while GetIncome stays unscaled.
 * Factories reuse the income line and add the power of their bound army type.
 */
#include "world/Units/GenerationBuildingData.h"

#include "engine/core/TypeReflection.h"
#include "framework/Economy/Base/BalanceMaster.h"
#include "framework/Economy/Base/BigNumber.h"

using TQ::Gameplay::Base::BalanceMaster;
using TQ::Gameplay::Base::BigNumber;

std::shared_ptr<Engine::Sprite> GenerationBuildingData::Icon() const {
    return _icon.empty() ? nullptr : Engine::Sprite::Find(_icon);
}

std::shared_ptr<Engine::Sprite> GenerationBuildingData::SmallIcon() const {
    return _smallicon.empty() ? nullptr : Engine::Sprite::Find(_smallicon);
}

std::shared_ptr<const Engine::Template> GenerationBuildingData::GetPrefab(const std::string& name) const {
    if (_prefabs.empty()) return nullptr;
    // The first reference is returned as it resolves, even when null; the search below skips
    // references that do not resolve.
    if (name.empty()) return _prefabs.front().Get();
    for (const auto& ref : _prefabs) {
        auto t = ref.Get();
        if (!t) continue;
        std::string objectName = t->Data().value("name", std::string());
        // A template without a stored name goes by the last part of its path, so "Models/House"
        // answers to "House".
        if (objectName.empty()) {
            auto slash = ref.path.find_last_of('/');
            objectName = slash == std::string::npos ? ref.path : ref.path.substr(slash + 1);
        }
        if (objectName == name) return t;
    }
    return nullptr;
}

// Level 0 means not built, so the progression is not consulted; it could give a nonzero value
// there.
float GenerationBuildingData::GetIncome(int level) const { return level == 0 ? 0.0f : _income.GetValue(float(level)); }

std::string GenerationBuildingData::IncomeLine(int level, int regions) const {
    // The income multiplier is read one step ahead of the region count, the price multiplier at
    // the count itself: with 4 regions income uses step 5 and price step 4.
    BigNumber income(GetIncome(level) * BalanceMaster::GetValue("incomemult", float(regions + 1)));
    return "+" + income.ToString() + " <sprite=0>/s";
}

std::string GenerationBuildingData::GetIncomeString(int level, int regions) const {
    return level == 0 ? std::string() : IncomeLine(level, regions);
}

std::string GenerationBuildingData::GetPriceString(int level, int regions) const {
    if (level >= _maxLevel) return {};
    BigNumber price(GetPrice(level) * BalanceMaster::GetValue("costmult", float(regions)));
    return price.ToString() + "<sprite=0>";
}

void GenerationBuildingData::Reflect(Engine::TypeBuilder<GenerationBuildingData>& t) {
    t.Field("_icon", &GenerationBuildingData::_icon)
        .Field("_smallicon", &GenerationBuildingData::_smallicon)
        .Field("_Glyphindex", &GenerationBuildingData::_Glyphindex)
        .Field("_key", &GenerationBuildingData::_key)
        .Field("_displayName", &GenerationBuildingData::_displayName)
        .Field("_maxLevel", &GenerationBuildingData::_maxLevel)
        .Field("_prefabs", &GenerationBuildingData::_prefabs)
        .Field("_price", &GenerationBuildingData::_price)
        .Field("_income", &GenerationBuildingData::_income);
}

std::string GenerationFactoryData::GetIncomeString(int level, int regions) const {
    if (level == 0) return {};
    std::string out;
    // A factory without income shows the power line alone: a power of 12 gives "+12
    // <sprite=30>/s".
    if (GetIncome(level) > 0) out = IncomeLine(level, regions) + "\n";
    // A factory with no army bound shows a power of 0.
    const int power = _army ? _army->GetPower(level) : 0;
    return out + "+" + std::to_string(power) + " <sprite=30>/s";
}

void GenerationFactoryData::Reflect(Engine::TypeBuilder<GenerationFactoryData>& t) {
    // The army pointer is left out because it is bound from the key after loading, not read from
    // data.
    t.Field("_armyKey", &GenerationFactoryData::_armyKey).Field("_maxUnitsCount", &GenerationFactoryData::_maxUnitsCount);
}

ENGINE_TYPE(GenerationBuildingData, "GenerationBuildingData");
ENGINE_TYPE(GenerationFactoryData, "GenerationFactoryData", GenerationBuildingData);
