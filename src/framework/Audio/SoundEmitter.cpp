/*
 * Restarts its source with a freshly drawn clip and pitch on each Play, cutting a sound still
 * running; Awake calls it when autoPlay is set, so the source must be assigned by then.
 */
#include "framework/Audio/SoundEmitter.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/TypeReflection.h"

namespace TQ::Gameplay::Audio {

void SoundEmitter::Reflect(Engine::TypeBuilder<SoundEmitter>& t) {
    t.Field("source", &SoundEmitter::source)
        .Field("pitchRange", &SoundEmitter::pitchRange)
        .Field("clips", &SoundEmitter::clips)
        .Field("autoPlay", &SoundEmitter::autoPlay);
}

void SoundEmitter::Awake() {
    if (autoPlay) Play();
}

// Clip and pitch are drawn independently, and the same clip may come up twice running.
void SoundEmitter::Play() {
    Engine::AudioSource* s = source.Get();
    if (!s || clips.empty()) return;
    if (s->IsPlaying()) s->Stop();
    s->SetPitch(Engine::Random::Global().Range(pitchRange[0], pitchRange[1]));
    s->SetClip(clips[static_cast<size_t>(Engine::Random::Global().Range(0, static_cast<int>(clips.size())))]);
    s->Play();
}

}  // namespace TQ::Gameplay::Audio

ENGINE_TYPE(TQ::Gameplay::Audio::SoundEmitter, "TQ.Gameplay.Audio.SoundEmitter", Engine::Component);
