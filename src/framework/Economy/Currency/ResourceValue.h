#pragma once
// A currency and an amount. The amount never stays negative: writing a value
// below zero zeroes it.
#include <nlohmann/json_fwd.hpp>

#include <cstddef>

#include "framework/Economy/Base/BigNumber.h"
#include "framework/Economy/Currency/ResourceType.h"

namespace TQ::Gameplay::Currency {

class ResourceValue {
public:
    using BigNumber = Base::BigNumber;

    ResourceValue() = default;
    ResourceValue(ResourceType type, BigNumber value) : _resourceType(type) { SetValue(std::move(value)); }

    ResourceType GetResourceType() const { return _resourceType; }
    void SetResourceType(ResourceType type) { _resourceType = type; }
    const BigNumber& Value() const { return _value; }
    void SetValue(BigNumber value);

    // Same type and BigNumber == (rounded mantissas at index 0).
    friend bool operator==(const ResourceValue& a, const ResourceValue& b) {
        return a._resourceType == b._resourceType && a._value == b._value;
    }
    friend bool operator!=(const ResourceValue& a, const ResourceValue& b) { return !(a == b); }
    std::size_t GetHashCode() const;

    // Fields "resourceType" (the enum's number) and "value".
    friend void to_json(nlohmann::json& j, const ResourceValue& v);
    friend void from_json(const nlohmann::json& j, ResourceValue& v);

private:
    ResourceType _resourceType = ResourceType::Soft;
    BigNumber _value;
};

}  // namespace TQ::Gameplay::Currency
