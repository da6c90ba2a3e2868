#pragma once
// One balance curve: a number as a function of x, in 32-bit float, unrounded and
// unclamped.
//   Static      startValue * multiplier
//   Arithmetic  (startValue + denominator * x) * multiplier
//   Geometric   startValue * denominator^x * multiplier
//   Curve       curve(x) * multiplier
#include <nlohmann/json_fwd.hpp>

#include "engine/core/AnimationCurve.h"

namespace TQ::Gameplay::Base {

enum class ProgressionType : std::int32_t { Static = 0, Arithmetic = 1, Geometric = 2, Curve = 3 };

struct Progression {
    ProgressionType type = ProgressionType::Static;
    Engine::AnimationCurve curve;  // Curve only
    float startValue = 1;
    float denominator = 1;  // the common difference (Arithmetic) or the ratio (Geometric)
    float multiplier = 1;

    float GetValue(float x) const;
    // The formula without the curve: a Curve progression gives startValue * multiplier.
    static float GetValue(const Progression& progression, float x);
    static float GetValue(ProgressionType type, float startValue, float denominator, float x, float multiplier);
};

// Fields "type" (the enum's number), "curve", "startValue", "denominator", "multiplier".
void from_json(const nlohmann::json& j, Progression& p);
void to_json(nlohmann::json& j, const Progression& p);

}  // namespace TQ::Gameplay::Base
