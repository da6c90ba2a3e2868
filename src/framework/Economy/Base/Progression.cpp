/*
 * Evaluates a balance formula and converts its settings to and from JSON. The member call handles
 * curves itself and passes the other types through the static overloads, which have no curve to
 * evaluate.
 */
#include "framework/Economy/Base/Progression.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace TQ::Gameplay::Base {

float Progression::GetValue(float x) const {
    // This test must come before the static call, which would ignore both the curve and x.
    if (type == ProgressionType::Curve) return curve.Evaluate(x) * multiplier;
    return GetValue(*this, x);
}

float Progression::GetValue(const Progression& progression, float x) {
    return GetValue(progression.type, progression.startValue, progression.denominator, x, progression.multiplier);
}

float Progression::GetValue(ProgressionType type, float startValue, float denominator, float x, float multiplier) {
    switch (type) {
        case ProgressionType::Arithmetic:
            // With start 10, difference 5, x 3 and multiplier 2 this gives (10 + 15) * 2 = 50.
            return (startValue + denominator * x) * multiplier;
        case ProgressionType::Geometric: {
            // The power is taken in double and rounded to float once.
            float power = static_cast<float>(std::pow(static_cast<double>(denominator), static_cast<double>(x)));
            // With start 10, ratio 1.5, x 2 and multiplier 2 this gives 10 * 2.25 * 2 = 45.
            return startValue * power * multiplier;
        }
        case ProgressionType::Static:
        case ProgressionType::Curve:
        // A type number outside the enum, which loading does not reject, also ends up here as a
        // constant.
        default:
            return startValue * multiplier;
    }
}

void from_json(const nlohmann::json& j, Progression& p) {
    // Resetting first keeps an old curve from surviving when the JSON has none or a null one.
    p = Progression();
    p.type = static_cast<ProgressionType>(j.value("type", 0));
    if (auto it = j.find("curve"); it != j.end() && !it->is_null()) p.curve = it->get<Engine::AnimationCurve>();
    p.startValue = j.value("startValue", 1.0f);
    p.denominator = j.value("denominator", 1.0f);
    p.multiplier = j.value("multiplier", 1.0f);
}

void to_json(nlohmann::json& j, const Progression& p) {
    j = nlohmann::json{{"type", static_cast<int>(p.type)},
                       {"curve", p.curve},
                       {"startValue", p.startValue},
                       {"denominator", p.denominator},
                       {"multiplier", p.multiplier}};
}

}  // namespace TQ::Gameplay::Base
