#pragma once
#include <cstdint>

namespace TQ::Gameplay::Currency {

// The currencies; the wallet keeps balance i at position i.
enum class ResourceType : std::int32_t {
    Soft = 0,
    Hard = 1,
    Advertise_skip = 2,  // ad-skip tokens spent instead of watching an advert
};

inline constexpr int kResourceTypeCount = 3;

}  // namespace TQ::Gameplay::Currency
