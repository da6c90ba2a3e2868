#pragma once
// Keyframe curve with cubic Hermite segments.
//
// Rule: keys are sorted by time. Between keys k0 and k1, with d = t1 - t0 and
// s = (t - t0) / d, the value is
//   h00(s) v0 + h10(s) d out0 + h01(s) v1 + h11(s) d in1
// where out0 is k0's out tangent and in1 is k1's in tangent (slopes per unit of
// time). An infinite tangent on either side makes the segment a step holding v0.
// Outside the keys the curve is clamped: the first key's value before it, the
// last key's value after it. No keys evaluate to 0.
#include <nlohmann/json_fwd.hpp>

#include <vector>

namespace Engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float value);

    float Evaluate(float t) const;
    const std::vector<Keyframe>& Keys() const { return _keys; }
    void AddKey(Keyframe key);
    bool Empty() const { return _keys.empty(); }

private:
    std::vector<Keyframe> _keys;
};

// JSON: {"keys":[{"time":0,"value":1,"inTangent":0,"outTangent":0},...]} or
// [[time, value, inTangent, outTangent], ...].
void from_json(const nlohmann::json& j, AnimationCurve& curve);
void to_json(nlohmann::json& j, const AnimationCurve& curve);

}  // namespace Engine
