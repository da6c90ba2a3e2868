/*
 * Guards an amount's lower bound, hashes the currency and amount together, and maps both to and
 * from JSON.
 */
#include "framework/Economy/Currency/ResourceValue.h"

#include <functional>

#include <nlohmann/json.hpp>

namespace TQ::Gameplay::Currency {

void ResourceValue::SetValue(BigNumber value) {
    _value = std::move(value);
    if (_value < 0.0f) _value.ToZero();
}

std::size_t ResourceValue::GetHashCode() const {
    std::size_t h = std::hash<int>{}(static_cast<int>(_resourceType));
    return h ^ (_value.GetHashCode() + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
}

void to_json(nlohmann::json& j, const ResourceValue& v) {
    j = nlohmann::json{{"resourceType", static_cast<int>(v._resourceType)}, {"value", v._value}};
}

void from_json(const nlohmann::json& j, ResourceValue& v) {
    // A missing currency number reads as 0, which is Soft.
    v._resourceType = static_cast<ResourceType>(j.value("resourceType", 0));
    // Loading goes through SetValue too, so a stored negative amount, such as -5, becomes zero.
    if (auto it = j.find("value"); it != j.end()) v.SetValue(it->get<Base::BigNumber>());
    else v.SetValue(Base::BigNumber());
}

}  // namespace TQ::Gameplay::Currency
