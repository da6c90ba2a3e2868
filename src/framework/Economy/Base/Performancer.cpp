/*
 * Each update feeds the frame-rate counter first and then, with screen scaling on, picks a buffer
 * scale before capturing new timings. The scale step reads the CPU and GPU times left by an
 * earlier capture, both 0 until one succeeds. Enabling and disabling maintain the static reference
 * through which the static getters find the live monitor.
 */
#include "framework/Economy/Base/Performancer.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/time/Time.h"

namespace TQ::Gameplay::Base {

void Performancer::Reflect(Engine::TypeBuilder<Performancer>& t) {
    t.Field("screenScaling", &Performancer::screenScaling)
        .Field("androidMinScale", &Performancer::androidMinScale)
        .Field("iosMinScale", &Performancer::iosMinScale);
}

void Performancer::OnEnable() {
    Performancer* other = instance.Get();
    if (other && other != this) {
        // Destruction is deferred, so the flag keeps this duplicate from measuring or resizing in
        // the meantime.
        _leaving = true;
        runtime().Destroy(gameObject());
        return;
    }
    instance = this;
    if (!gameObject()->Parent()) runtime().DontDestroyOnLoad(gameObject());
}

void Performancer::OnDisable() {
    // A departing duplicate must not clear the reference to the monitor that stays.
    if (instance.Get() == this) instance = nullptr;
}

void Performancer::Update() {
    if (_leaving) return;
    const float dt = Engine::Time::DeltaTime();
    CountFrameRate(dt);
    if (!screenScaling) return;
    Scale(dt);
    CaptureTimings();
}

void Performancer::CountFrameRate(float deltaTime) {
    // A paused frame (time scale 0) has no game time to measure by.
    if (!(deltaTime > 0.0f)) return;
    _timeLeft -= deltaTime;
    // Delta time is scaled game time, so the time scale cancels out: 0.5 / 0.00833 s still gives
    // about 60 FPS.
    _accum += Engine::Time::TimeScale() / deltaTime;
    ++_frames;
    // The countdown starts at 0, so the first measured frame publishes a rate at once; later ones
    // are averages over the interval.
    if (_timeLeft <= 0.0f) {
        _fps = _accum / static_cast<float>(_frames);
        _timeLeft = updateInterval;
        _accum = 0.0f;
        _frames = 0;
    }
}

// A frame of 20 ms gives 16.6 / 20 = 0.83; one of 33.2 ms gives 0.5, raised to the default minimum
// of 0.6.
void Performancer::Scale(float deltaTime) {
    _frameTime = cpuFrameTime + gpuFrameTime;
    if (delay > 0.0f) {
        delay -= deltaTime;
        return;
    }
    // No times yet (0 ms) gives an infinite ratio, held at 1.
    float factor = std::clamp(static_cast<float>(StartFrameTime / _frameTime), androidMinScale, 1.0f);
    const float previousWidth = widthScale, previousHeight = heightScale;
    widthScale = heightScale = factor;
    // An unchanged factor, common at either limit, skips the resize and starts no new delay.
    if (factor == previousWidth && factor == previousHeight) return;
    runtime().Platform().ScalableBuffers().ResizeBuffers(widthScale, heightScale);
    delay = factor < previousWidth ? 0.25f : 0.75f;
}

void Performancer::CaptureTimings() {
    ++frameCount;
    if (frameCount < 3) return;
    auto& timings = runtime().Platform().FrameTimings();
    timings.CaptureFrameTimings();
    unsigned got = timings.GetLatestTimings(kNumFrameTimings, frameTimings.data());
    // A short read keeps the previous times, and the next scale decision uses them again.
    if (got < kNumFrameTimings) {
        Engine::Log::Message("Skipping frame {0}, didn't get enough frame timings.", frameCount);
        return;
    }
    cpuFrameTime = frameTimings[0].cpuFrameTime;
    gpuFrameTime = frameTimings[0].gpuFrameTime;
}

}  // namespace TQ::Gameplay::Base

ENGINE_TYPE(TQ::Gameplay::Base::Performancer, "TQ.Gameplay.Base.Performancer", Engine::Component);
