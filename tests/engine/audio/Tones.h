#pragma once
// Test clips made in code.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace AudioTest {

// A sine at `amplitude` (of full scale), mono.
inline Engine::AudioClipPtr Tone(double seconds, double hz = 440.0, double amplitude = 0.25, int rate = 22050) {
    std::vector<std::int16_t> s(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<std::int16_t>(std::lround(amplitude * 32767.0 * std::sin(2.0 * M_PI * hz * static_cast<double>(i) / rate)));
    return Engine::AudioClip::FromSamples("Tone" + std::to_string(static_cast<int>(hz)), std::move(s), 1, rate);
}

// 20 log10(linear): what the game sets for a linear volume (0 -> the floor).
inline float Db(float linear) { return linear <= 0.0f ? -80.0f : 20.0f * std::log10(linear); }

}  // namespace AudioTest
