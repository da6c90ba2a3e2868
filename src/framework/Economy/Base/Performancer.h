#pragma once
// Measures the frame rate and, with screenScaling, lowers the 3D scene's resolution while
// frames (CPU + GPU) take longer than 16.6 ms and raises it again when they get faster. The
// factor is 16.6 / frame time within [androidMinScale, 1]; after a drop the next change waits
// 0.25 s, after a rise 0.75 s. Timings come from the platform from the third frame on; a
// frame's decision uses the times captured in the frame before. One monitor per process,
// kept across scene loads: a later one destroys itself.
#include <array>

#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "engine/time/FrameTimingManager.h"

namespace TQ::Gameplay::Base {

class Performancer : public Engine::Component {
public:
    static constexpr unsigned kNumFrameTimings = 2;
    static constexpr float updateInterval = 0.5f;
    static constexpr double StartFrameTime = 16.6;
    static constexpr float StartFPS = 60.0f;

    static Performancer* Instance() { return instance.Get(); }
    // The live monitor's figures; the start values while none runs.
    static double FrameTime() { return instance ? instance->_frameTime : StartFrameTime; }
    static float FPS() { return instance ? instance->_fps : StartFPS; }

    float WidthScale() const { return widthScale; }
    float HeightScale() const { return heightScale; }
    float Delay() const { return delay; }
    unsigned FrameCount() const { return frameCount; }

    void SetScreenScaling(bool on) { screenScaling = on; }
    void SetMinScale(float scale) { androidMinScale = scale; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    static void Reflect(Engine::TypeBuilder<Performancer>& t);

private:
    void CountFrameRate(float deltaTime);
    void Scale(float deltaTime);
    void CaptureTimings();

    bool screenScaling = false;
    float androidMinScale = 0.6f;
    float iosMinScale = 0.85f;  // kept for the data; the scaling uses androidMinScale
    std::array<Engine::FrameTiming, 3> frameTimings{};
    float widthScale = 1.0f;
    float heightScale = 1.0f;
    unsigned frameCount = 0;
    double gpuFrameTime = 0.0;
    double cpuFrameTime = 0.0;
    float delay = 0.0f;

    static inline Engine::WeakRef<Performancer> instance;
    double _frameTime = StartFrameTime;
    float _fps = StartFPS;
    float _accum = 0.0f;
    float _timeLeft = 0.0f;
    int _frames = 0;
    bool _leaving = false;  // a second monitor, destroyed at the end of the frame
};

}  // namespace TQ::Gameplay::Base
