/*
 * Holds the audio state of the process: mixer, output, listener pose and the lists of sources and
 * listeners. Once a frame Update takes the pose from the newest listener, moves the voice of each
 * source on and then ends the output's frame. The lists hold plain pointers that own nothing, so a
 * source or listener has to be taken out before it is destroyed. A silent output stands in where
 * there is no device, so callers need no null test.
 */
#include "engine/audio/Audio.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/OpenAlOutput.h"
#include "engine/audio/SilentOutput.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"

namespace Engine {
namespace {
struct AudioState {
    AudioMixer mixer;
    std::unique_ptr<AudioOutput> output = std::make_unique<SilentOutput>();
    ListenerPose listener;
    std::vector<AudioSource*> sources;
    std::vector<AudioListener*> listeners;  // switched on, oldest first
};

AudioState& S() {
    static AudioState s;
    return s;
}
}  // namespace

// Each runtime resets the mixer and moves it on once a frame.
ENGINE_REGISTER(Runtime::AddFollower({&Audio::Reset, &Audio::Update}));

AudioMixer& Audio::Mixer() { return S().mixer; }
AudioOutput& Audio::Output() { return *S().output; }
const ListenerPose& Audio::Listener() { return S().listener; }
void Audio::SetListener(const ListenerPose& pose) { S().listener = pose; }
const std::vector<AudioSource*>& Audio::Sources() { return S().sources; }

void Audio::SetOutput(std::unique_ptr<AudioOutput> output) {
    if (!output) output = std::make_unique<SilentOutput>();
    auto& s = S();
    // Old voices go before their output does; new ones come after the new output is in.
    for (AudioSource* src : s.sources) src->ReleaseVoice();
    s.output = std::move(output);
    for (AudioSource* src : s.sources) src->RestoreVoice();
    Log::Message("Audio output: {}", s.output->Name());
}

void Audio::UseSilent() {
    // Does nothing when already silent, which spares the sources a needless release and restore of
    // their voices.
    if (!S().output->IsSilent()) SetOutput(std::make_unique<SilentOutput>());
}

bool Audio::OpenDevice(const char* deviceName) {
    std::string error;
    if (auto out = OpenAlOutput::OpenDevice(deviceName, &error)) {
        SetOutput(std::move(out));
        return true;
    }
    Log::Warning("No audio device ({}); the game runs without sound", error);
    // Also replaces a device opened earlier, so after a failed call the output is silent in either
    // case.
    UseSilent();
    return false;
}

void Audio::Update(double seconds) {
    auto& s = S();
    // Without a listener the pose from SetListener stays in force; with one it is overwritten at
    // each update.
    if (!s.listeners.empty()) {
        // The last one added wins; when it is removed, the one before it takes over again.
        const Transform& t = s.listeners.back()->transform();
        s.listener = {t.Position(), t.Forward(), t.Up()};
    }
    for (AudioSource* src : s.sources) src->UpdateVoice(seconds, s.listener);
    s.output->EndFrame();
}

// Output, sources and listeners stay as they are; only the mixer and the pose start over.
void Audio::Reset() {
    S().mixer.Reset();
    S().listener = ListenerPose{};
}

void Audio::Register(AudioSource& source) { S().sources.push_back(&source); }

void Audio::Unregister(AudioSource& source) { std::erase(S().sources, &source); }

void Audio::AddListener(AudioListener& listener) { S().listeners.push_back(&listener); }
void Audio::RemoveListener(AudioListener& listener) { std::erase(S().listeners, &listener); }

}  // namespace Engine
