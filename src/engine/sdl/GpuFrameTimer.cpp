/*
 * Measures how long the GPU works on a frame with a ring of timer queries. Begin opens the query
 * of the next slot, End closes it and stores the CPU time beside it, and Collect later polls
 * without blocking and reports the pair. All of them need the GL context to be current.
 */
#include "engine/sdl/GpuFrameTimer.h"

#include <epoxy/gl.h>

#include "engine/time/FrameTimingManager.h"

namespace Engine {

void GpuFrameTimer::Begin() {
    _active = -1;
    Slot& slot = _slots[static_cast<size_t>(_next)];
    // A slot still awaiting its result is left alone; _active stays -1, so the matching End does
    // nothing.
    if (slot.pending) return;
    if (!slot.query) glGenQueries(1, &slot.query);
    glBeginQuery(GL_TIME_ELAPSED, slot.query);
    _active = _next;
    _next = (_next + 1) % Queries;
}

void GpuFrameTimer::End(double cpuMilliseconds) {
    if (_active < 0) return;
    glEndQuery(GL_TIME_ELAPSED);
    Slot& slot = _slots[static_cast<size_t>(_active)];
    slot.pending = true;
    slot.cpu = cpuMilliseconds;
    _active = -1;
}

void GpuFrameTimer::Collect(FrameTimingManager& timings) {
    // Oldest first: the slots after the next one were started earliest.
    for (int k = 0; k < Queries; ++k) {
        // With _next at 2 the slots are visited as 2, 3, 0, 1.
        Slot& slot = _slots[static_cast<size_t>((_next + k) % Queries)];
        if (!slot.pending) continue;
        GLint available = 0;
        glGetQueryObjectiv(slot.query, GL_QUERY_RESULT_AVAILABLE, &available);
        if (!available) continue;
        GLuint64 nanoseconds = 0;
        glGetQueryObjectui64v(slot.query, GL_QUERY_RESULT, &nanoseconds);
        slot.pending = false;
        timings.Report({slot.cpu, static_cast<double>(nanoseconds) / 1.0e6});
    }
}

void GpuFrameTimer::Release() {
    if (_active >= 0) glEndQuery(GL_TIME_ELAPSED);
    for (auto& slot : _slots) {
        if (slot.query) glDeleteQueries(1, &slot.query);
        slot = Slot{};
    }
    _next = 0;
    _active = -1;
}

}  // namespace Engine
