#pragma once
// GPU time of the window's frames through OpenGL timer queries (GL_TIME_ELAPSED). A frame's
// answer arrives a few frames later; finished frames are reported with the CPU time of the
// same frame. A frame that finds every query still waiting is not measured.
#include <array>
#include <cstdint>

namespace Engine {

class FrameTimingManager;

class GpuFrameTimer {
public:
    static constexpr int Queries = 4;

    // Around the GL work of one frame (a context is current).
    void Begin();
    void End(double cpuMilliseconds);
    // Reports every frame whose answer has come.
    void Collect(FrameTimingManager& timings);
    void Release();

private:
    struct Slot {
        unsigned query = 0;
        bool pending = false;
        double cpu = 0.0;
    };
    std::array<Slot, Queries> _slots{};
    int _next = 0;    // the slot the next frame uses
    int _active = -1; // the slot measuring now
};

}  // namespace Engine
