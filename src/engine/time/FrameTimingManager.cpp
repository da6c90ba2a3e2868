/*
 * Buffers reported timings in a bounded queue and copies them, reversed, into a separate snapshot
 * for readers, so later reports leave that snapshot unchanged until the next capture.
 */
#include "engine/time/FrameTimingManager.h"

namespace Engine {

void FrameTimingManager::Report(const FrameTiming& timing) {
    _reported.push_back(timing);
    while (_reported.size() > Kept) _reported.pop_front();
}

void FrameTimingManager::CaptureFrameTimings() { _captured.assign(_reported.rbegin(), _reported.rend()); }

unsigned FrameTimingManager::GetLatestTimings(unsigned count, FrameTiming* out) const {
    unsigned n = 0;
    for (; n < count && n < _captured.size(); ++n) out[n] = _captured[n];
    return n;
}

}  // namespace Engine
