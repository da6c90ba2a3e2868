// One audio frame (Audio::Update) over N playing sources on the silent output: the listener
// taken from its component, every source's gain (master x group x volume x distance for
// the 3D half), and the end watch (half of them loop over a short clip, half run a 2 s clip
// out and are started again, as a pool would hand them out again).
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/LogOutput.h"
#include "engine/prefs/Prefs.h"
#include "framework/AudioSystem/Core/AudioSystemBase.h"
#include "engine/audio/AudioListener.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"

namespace {
Engine::AudioClipPtr Clip(double seconds) {
    return Engine::AudioClip::FromSamples("Bench", std::vector<std::int16_t>(static_cast<size_t>(seconds * 22050)), 1, 22050);
}

void BM_AudioFrame(benchmark::State& state) {
    Engine::LogOutput::SetConsole(false);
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

// One frame of the keyed audio system over the shipped library: 64 playing controllers,
// 32 plain loops filed in the SFX, Music and Planet channels (one per key, the rest only on the
// channel's group), 16 loops whose volume fades in and out without end, and 16 short one-shot
// SFX whose end watches release them and which are played again in the same frame.
namespace {
void PingPong(Game::AudioSystem::Core::AudioController* c, bool up) {
    auto next = [up](Game::AudioSystem::Core::AudioController* done) { PingPong(done, !up); };
    if (up) c->SoftRaiseVolume(1.0f, 0.0f, 0.8f, next);
    else c->SoftOmitVolume(1.0f, next);
}

void BM_AudioSystemFrame(benchmark::State& state) {
    using Game::AudioSystem::Core::AudioController;
    Engine::LogOutput::SetConsole(false);
    Engine::Audio::UseSilent();
    auto data = std::filesystem::temp_directory_path() / "orb-bench-audio";
    Engine::Prefs::SetDataDirectory(data);
    Engine::Runtime rt;
    rt.CreateObject("Camera")->AddComponent<Engine::AudioListener>();
    auto* audio = rt.CreateObject("AudioSystem")->AddComponent<Game::AudioSystem::Core::AudioSystemBase>();
    auto& creator = audio->AudioCreator();
    creator.SetMixer(&Engine::Audio::Mixer());
    creator.SetControllerTemplate({"AudioSystem/AudioController"});
    const char* loops[] = {"BattleLoop1", "BattleLoop2", "Music1", "Music2"};
    const char* channels[] = {"SFX", "Music", "Planet"};
    for (int i = 0; i < 48; ++i) {
        AudioController* c = creator.Play(loops[i % 4]);
        c->SetLoop(true);
        creator.AddToChannel(c, channels[i % 3]);
        if (i >= 32) PingPong(c, true);
    }
    const char* shots[] = {"Hit1", "Hit2", "Hit3", "Coin"};
    std::vector<Game::AudioSystem::Core::AudioControllerRef> oneShots(16);
    auto topUp = [&] {
        for (size_t i = 0; i < oneShots.size(); ++i)
            if (!oneShots[i]) oneShots[i] = creator.PlaySimpleSFX(shots[i % 4]);
    };
    topUp();
    creator.SetPlanetVolume(0.2f);
    for (int i = 0; i < 30; ++i) {  // settle the pool and the fades
        rt.Step(1.0 / 60.0);
        topUp();
    }
    for (auto _ : state) {
        rt.Step(1.0 / 60.0);
        topUp();
    }
    int playing = 0;
    for (auto* c : creator.InUse()) playing += c->Source()->IsPlaying() ? 1 : 0;
    state.counters["playing"] = playing;
    state.counters["created"] = creator.GeneralPool()->CountCreated();
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_AudioSystemFrame)->Unit(benchmark::kMicrosecond);
}  // namespace

// What one changed planet volume costs, written to the preference file at once (/1, as the
// other volume setters do) and kept in the store until its next write (/0, what the camera
// does at every physics step of a zoom).
namespace {
void BM_PlanetVolumeChange(benchmark::State& state) {
    Engine::LogOutput::SetConsole(false);
    auto data = std::filesystem::temp_directory_path() / "orb-bench-planet-volume";
    Engine::Prefs::SetDataDirectory(data);
    Engine::Runtime rt;
    auto* audio = rt.CreateObject("AudioSystem")->AddComponent<Game::AudioSystem::Core::AudioSystemBase>();
    auto& creator = audio->AudioCreator();
    creator.SetMixer(&Engine::Audio::Mixer());
    float zoom = 0.0f;
    for (auto _ : state) {
        zoom = zoom >= 1.0f ? 0.0f : zoom + 0.01f;
        creator.SetPlanetVolume(1.0f - 0.8f * zoom, state.range(0) != 0);
    }
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_PlanetVolumeChange)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->UseRealTime();
}  // namespace
