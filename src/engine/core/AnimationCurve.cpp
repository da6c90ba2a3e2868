/*
 * Builds keyframe curves, samples them and converts them to and from JSON. The constructor sorts
 * the keys and AddKey inserts in place, so Evaluate can rely on time order and find its segment by
 * binary search. Reading JSON goes through the constructor too, so keys may be listed there in any
 * order.
 */
#include "engine/core/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

namespace Engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : _keys(std::move(keys)) {
    // The sort is stable, so keys sharing a time keep their given order; Evaluate leaves such a
    // group from its last key, which makes a jump in value.
    std::stable_sort(_keys.begin(), _keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Two keys at the same time have no slope; 0 avoids the division by zero.
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::Constant(float value) { return AnimationCurve({{0, value, 0, 0}}); }

void AnimationCurve::AddKey(Keyframe key) {
    // upper_bound places a new key after existing ones of equal time, matching the constructor's
    // stable order.
    auto it = std::upper_bound(_keys.begin(), _keys.end(), key.time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    _keys.insert(it, key);
}

float AnimationCurve::Evaluate(float t) const {
    if (_keys.empty()) return 0.0f;
    if (t <= _keys.front().time) return _keys.front().value;
    if (t >= _keys.back().time) return _keys.back().value;
    // The clamps above put an ordinary t strictly inside the key range, so hi is neither the first
    // key nor the end and hi - 1 exists.
    auto hi = std::upper_bound(_keys.begin(), _keys.end(), t, [](float x, const Keyframe& k) { return x < k.time; });
    const Keyframe& k1 = *hi;
    const Keyframe& k0 = *(hi - 1);
    float d = k1.time - k0.time;
    if (d <= 0.0f) return k1.value;
    // Tested before the blend, where an infinite tangent would make the sum infinite or NaN.
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;
    float s = (t - k0.time) / d;
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1;
    float h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2;
    float h11 = s3 - s2;
    // Tangents are scaled by d because s runs from 0 to 1. Linear(0, 0, 2, 10) at t = 1 has slope
    // 5 and s = 0.5: 0 + 1.25 + 5 - 1.25 = 5.
    return h00 * k0.value + h10 * d * k0.outTangent + h01 * k1.value + h11 * d * k1.inTangent;
}

void from_json(const nlohmann::json& j, AnimationCurve& curve) {
    const nlohmann::json& keys = j.is_object() ? j.at("keys") : j;
    std::vector<Keyframe> out;
    for (const auto& k : keys) {
        Keyframe f;
        if (k.is_array()) {
            f.time = k.at(0).get<float>();
            f.value = k.at(1).get<float>();
            // The array form may stop after the value; tangents left out stay 0.
            if (k.size() > 2) f.inTangent = k.at(2).get<float>();
            if (k.size() > 3) f.outTangent = k.at(3).get<float>();
        } else {
            f.time = k.value("time", 0.0f);
            f.value = k.value("value", 0.0f);
            f.inTangent = k.value("inTangent", 0.0f);
            f.outTangent = k.value("outTangent", 0.0f);
        }
        out.push_back(f);
    }
    curve = AnimationCurve(std::move(out));
}

void to_json(nlohmann::json& j, const AnimationCurve& curve) {
    j = nlohmann::json::object();
    auto& keys = j["keys"] = nlohmann::json::array();
    for (const auto& k : curve.Keys())
        keys.push_back({{"time", k.time}, {"value", k.value}, {"inTangent", k.inTangent}, {"outTangent", k.outTangent}});
}

}  // namespace Engine
