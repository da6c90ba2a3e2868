#pragma once
// CPU and GPU times of finished frames. The window backend reports a frame once its GPU
// timer query has an answer (a few frames late); headless runs report nothing. A capture
// takes the reports so far as the latest set, which GetLatestTimings then hands out.
#include <cstddef>
#include <deque>
#include <vector>

namespace Engine {

struct FrameTiming {
    double cpuFrameTime = 0.0;  // milliseconds
    double gpuFrameTime = 0.0;  // milliseconds
};

class FrameTimingManager {
public:
    static constexpr size_t Kept = 8;

    // A finished frame (backends).
    void Report(const FrameTiming& timing);
    void CaptureFrameTimings();
    // Copies up to `count` captured timings, newest first; returns how many it copied.
    unsigned GetLatestTimings(unsigned count, FrameTiming* out) const;

private:
    std::deque<FrameTiming> _reported;  // oldest first
    std::vector<FrameTiming> _captured; // newest first
};

}  // namespace Engine
