/*
 * Samples the noise functions at random points and turns the results into text for the log. Report
 * passes one small generator per noise variant to a shared measuring lambda, and Start logs the
 * joined lines. The points come from the shared generator, so a run also advances the sequence
 * that its other users see.
 */
#include "framework/Noise/ValueRangeTest.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/TypeReflection.h"
#include "framework/Noise/Perlin.h"

void ValueRangeTest::Reflect(Engine::TypeBuilder<ValueRangeTest>& t) { t.Field("_iteration", &ValueRangeTest::_iteration); }

void ValueRangeTest::Start() { Engine::Log::Message(Report()); }

std::string ValueRangeTest::Report() const {
    Engine::Random& rnd = Engine::Random::Global();
    // Each call draws a new coordinate, so one iteration over all six tests uses 12 draws.
    auto c = [&rnd] { return rnd.Range(-100.0f, 100.0f); };
    auto test = [&](const std::function<float()>& generator) {
        // Summed in double to limit the rounding error that builds up over many float samples.
        double sum = 0;
        // Starting at the opposite extremes lets the first sample replace both.
        float lo = std::numeric_limits<float>::max(), hi = std::numeric_limits<float>::lowest();
        for (int i = 0; i < _iteration; ++i) {
            float v = generator();
            sum += v;
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        float avg = _iteration > 0 ? static_cast<float>(sum / _iteration) : 0.0f;
        // Without samples the starting extremes would be printed; zeros are shown instead.
        if (_iteration <= 0) lo = hi = 0;
        return fmt::format("avg={}, min={}, max={}", avg, lo, hi);
    };
    // C++ leaves the evaluation order of function arguments open, so the earlier coordinates are
    // drawn into locals first. That fixes which draw becomes x, y or z.
    return "1D Noise Test: " + test([&] { return Perlin::Noise(c()); }) +
           "\n2D Noise Test: " + test([&] { float x = c(); return Perlin::Noise(x, c()); }) +
           "\n3D Noise Test: " + test([&] { float x = c(), y = c(); return Perlin::Noise(x, y, c()); }) +
           "\n1D fBm Test: " + test([&] { return Perlin::Fbm(c(), 5); }) +
           "\n2D fBm Test: " + test([&] { float x = c(); return Perlin::Fbm(x, c(), 5); }) +
           "\n3D fBm Test: " + test([&] { float x = c(), y = c(); return Perlin::Fbm(x, y, c(), 5); });
}

ENGINE_TYPE(ValueRangeTest, "ValueRangeTest", Engine::Component);
