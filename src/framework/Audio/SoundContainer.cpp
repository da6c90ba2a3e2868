/*
 * Plays named sounds on one shared source, so a new sound replaces the one before it. Each
 * PlaySound overload gets its entry from Check, which applies the priority rule, and hands it to
 * StartSound, which applies the cool-down and restarts the source. lastPriority belongs to the
 * sound started last and counts only while the source is playing.
 */
#include "framework/Audio/SoundContainer.h"

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/TypeReflection.h"
#include "engine/time/Time.h"

namespace TQ::Gameplay::Audio {

// The cool-down is run-time state, not authored data; zero lets the first request through.
void from_json(const nlohmann::json& j, SoundContainer::Sound& s) {
    s.id = j.value("id", std::string());
    s.priority = j.value("priority", 0);
    s.volume = j.value("volume", 1.0f);
    s.pitch = j.value("pitch", 1.0f);
    s.pitchRange = j.value("pitchRange", 0.0f);
    s.delay = j.value("delay", 0.0f);
    if (auto it = j.find("clips"); it != j.end() && it->is_array()) it->get_to(s.clips);
    s.cooldown = 0.0f;
}

void SoundContainer::Reflect(Engine::TypeBuilder<SoundContainer>& t) {
    t.Field("sounds", &SoundContainer::sounds).Field("source", &SoundContainer::source);
}

void SoundContainer::Update() {
    float dt = Engine::Time::DeltaTime();
    for (auto& s : sounds)
        if (s.cooldown > 0.0f) s.cooldown -= dt;
}

// The first entry wins when ids repeat. While a sound of priority 5 plays, 3 is refused and 5
// passes. StartSound relies on the clip test here, since it draws an index without checking for an
// empty list.
SoundContainer::Sound* SoundContainer::Check(const std::string& id) {
    Sound* found = nullptr;
    for (auto& s : sounds)
        if (s.id == id) {
            found = &s;
            break;
        }
    if (!found) return nullptr;
    if (IsPlaying() && found->priority < lastPriority) return nullptr;
    if (found->clips.empty()) return nullptr;
    return found;
}

// Pitch 1 with pitchRange 0.1 draws between 0.9 and 1.1.
void SoundContainer::PlaySound(const std::string& id) {
    if (Sound* s = Check(id)) StartSound(*s, s->volume, s->pitch + Engine::Random::Global().Range(-s->pitchRange, s->pitchRange));
}

void SoundContainer::PlaySound(const std::string& id, float pitch) {
    if (Sound* s = Check(id)) StartSound(*s, s->volume, pitch);
}

void SoundContainer::PlaySound(const std::string& id, float pitch, float volume) {
    if (Sound* s = Check(id)) StartSound(*s, volume, pitch);
}

// Both refusals come before anything is changed, so a request in its cool-down does not cut the
// current sound, and one without a source does not use up the delay.
void SoundContainer::StartSound(Sound& sound, float volume, float pitch) {
    if (sound.cooldown > 0.0f) return;
    Engine::AudioSource* s = source.Get();
    if (!s) return;
    sound.cooldown = sound.delay;
    const auto& clip = sound.clips[static_cast<size_t>(Engine::Random::Global().Range(0, static_cast<int>(sound.clips.size())))];
    lastPriority = sound.priority;
    s->Stop();
    s->SetVolume(volume);
    s->SetPitch(pitch);
    s->SetClip(clip);
    s->Play();
}

bool SoundContainer::IsPlaying() const {
    auto* s = source.Get();
    return s && s->IsPlaying();
}

void SoundContainer::StopSound() {
    if (auto* s = source.Get()) s->Stop();
}

}  // namespace TQ::Gameplay::Audio

ENGINE_TYPE(TQ::Gameplay::Audio::SoundContainer, "TQ.Gameplay.Audio.SoundContainer", Engine::Component);
