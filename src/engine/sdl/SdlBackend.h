#pragma once
// The window build: an SDL2 window (resizable, portrait 540x960 by default) with an OpenGL
// 3.3 core context (libepoxy) and Dear ImGui. Every frame it feeds SDL events to Input (the
// mouse, fingers, keys, wheel, text), clears to BackgroundColor, starts the ImGui frame, runs
// the FrameRenderers, draws the frame-time overlay when it is on (off at the start unless
// SetShowFrameTime; F3 switches it) and presents. Sound goes to the default audio device
// (silent, with one warning, when none opens). Closing the window asks the runtime to quit;
// focus and minimise changes reach the components' focus and pause hooks.
// Frames last their real time (at most 0.25 s), or with SetFixedFrameTime a fixed length
// that a manual wall clock follows, as in a headless run (--dt; tests).
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/app/Backend.h"
#include "engine/core/Clock.h"
#include "engine/sdl/GpuFrameTimer.h"

struct SDL_Window;
union SDL_Event;

namespace Engine {

class SdlBackend : public Backend {
public:
    static constexpr std::array<float, 3> BackgroundColor{0.06f, 0.09f, 0.18f};

    SdlBackend(int width = 540, int height = 960) : _width(width), _height(height) {}
    ~SdlBackend() override;

    bool Open(Runtime& runtime) override;
    double BeginFrame(Runtime& runtime) override;
    bool EndFrame(Runtime& runtime, const std::string& screenshotPath) override;
    void Close() override;

    // Writes the current back buffer as PNG (after drawing, before presenting).
    bool WriteScreenshot(const std::string& path) const;

    // Before Open: every frame lasts `seconds` and the wall clock advances by it.
    void SetFixedFrameTime(double seconds) { _fixedSeconds = seconds; }
    void SetShowFrameTime(bool on) { _showFrameTime = on; }
    bool ShowsFrameTime() const { return _showFrameTime; }

private:
    void Handle(const SDL_Event& e, Runtime& runtime);
    int FingerIndex(std::int64_t sdlFinger, bool create);

    int _width, _height;
    SDL_Window* _window = nullptr;
    void* _gl = nullptr;
    bool _imgui = false;
    bool _audio = false;  // the audio device is ours to close
    std::uint64_t _lastCounter = 0;
    float _frameSeconds = 0.0f;
    float _smoothedSeconds = 0.0f;
    std::map<std::int64_t, int> _fingers;
    int _nextFinger = 1;
    std::uint64_t _frameStart = 0;
    // Each frame's CPU and GPU times go to the runtime's frame timings.
    GpuFrameTimer _gpuTimer;
    double _fixedSeconds = 0.0;  // 0: real frame times
    std::shared_ptr<ManualClock> _clock;
    bool _showFrameTime = false;
};

}  // namespace Engine
