// One audio frame (Audio::Update) over N playing sources on the silent output: the listener
// taken from its component, every source's gain (master x group x volume x distance for
// the 3D half), and the end watch (half of them loop over a short clip, half run a 2 s clip
// out and are started again, as a pool would hand them out again).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/audio/AudioListener.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"

namespace {
Engine::AudioClipPtr Clip(double seconds) {
    return Engine::AudioClip::FromSamples("Bench", std::vector<std::int16_t>(static_cast<size_t>(seconds * 22050)), 1, 22050);
}

void BM_AudioFrame(benchmark::State& state) {
    Engine::Log::SetConsole(false);
    Engine::Audio::UseSilent();
    Engine::Runtime rt;
    auto* ear = rt.CreateObject("Camera")->AddComponent<Engine::AudioListener>();
    ear->transform().SetPosition({0.0f, 0.0f, -20.0f});
    auto shortLoop = Clip(0.5), oneShot = Clip(2.0);
    const char* groups[] = {"SFX", "Music", "Planet"};
    int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto* s = rt.CreateObject("Source")->AddComponent<Engine::AudioSource>();
        float a = static_cast<float>(i) * 0.7f;
        s->transform().SetPosition({5.0f * std::cos(a), 5.0f * std::sin(a), 0.0f});
        s->SetOutputAudioMixerGroup(Engine::Audio::Mixer().FindGroup(groups[i % 3]));
        s->SetSpatialBlend(i % 2 ? 1.0f : 0.0f);
        s->SetLoop(i % 2 == 0);
        s->SetClip(i % 2 == 0 ? shortLoop : oneShot);
        s->SetVolume(0.8f);
        s->Play();
    }
    Engine::Audio::Mixer().SetFloat("PlanetVolume", -13.98f);
    long restarts = 0;
    for (auto _ : state) {
        Engine::Audio::Update(1.0 / 60.0);
        for (auto* s : Engine::Audio::Sources())
            if (!s->IsPlaying()) {
                s->Play();
                ++restarts;
            }
    }
    int playing = 0;
    for (auto* s : Engine::Audio::Sources()) playing += s->IsPlaying() ? 1 : 0;
    state.counters["playing"] = playing;
    state.counters["restarts"] = static_cast<double>(restarts);
}
BENCHMARK(BM_AudioFrame)->Arg(64)->Unit(benchmark::kMicrosecond);
}  // namespace
