/*
 * Works out how loud, how fast and from where a source sounds, and drives one output voice with
 * the result. The voice is made on first need and registered with Audio; DropVoice undoes both.
 * Volume, pitch and spatial settings only change fields and reach the voice with the next computed
 * mix, while clip and loop are handed on at once. When the output changes, ReleaseVoice must run
 * before the old output goes and RestoreVoice after the new one is in place.
 */
#include "engine/audio/AudioSource.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"
#include "engine/scene/Transform.h"

ENGINE_TYPE(Engine::AudioSource, "Engine.AudioSource", Engine::Component);

namespace Engine {
namespace {
// NaN becomes the lower limit, since std::clamp would return it unchanged.
float Clamp(float v, float lo, float hi) { return std::isnan(v) ? lo : std::clamp(v, lo, hi); }
}  // namespace

// Takes the source off Audio's list, which holds plain pointers.
AudioSource::~AudioSource() { DropVoice(); }

void AudioSource::DropVoice() {
    if (!_voice) return;
    _voice.reset();
    Audio::Unregister(*this);
}

AudioVoice& AudioSource::Voice() {
    if (!_voice) {
        _voice = Audio::Output().CreateVoice();
        // Clip and loop may have been set while there was no voice, so a new one is given both.
        _voice->SetClip(_clip);
        _voice->SetLoop(_loop);
        Audio::Register(*this);
    }
    return *_voice;
}

bool AudioSource::IsPlaying() const { return _voice && _voice->State() == VoiceState::Playing; }
bool AudioSource::IsPaused() const { return _voice && _voice->State() == VoiceState::Paused; }
double AudioSource::Time() const { return _voice ? _voice->Time() : 0.0; }

void AudioSource::SetClip(AudioClipPtr clip) {
    _clip = std::move(clip);
    if (_voice) _voice->SetClip(_clip);
}

void AudioSource::SetVolume(float volume) { _volume = Clamp(volume, 0.0f, 1.0f); }
void AudioSource::SetPitch(float pitch) { _pitch = Clamp(pitch, 0.0f, 3.0f); }

void AudioSource::SetLoop(bool loop) {
    _loop = loop;
    if (_voice) _voice->SetLoop(loop);
}

void AudioSource::SetSpatialBlend(float blend) { _spatialBlend = Clamp(blend, 0.0f, 1.0f); }
void AudioSource::SetMinDistance(float distance) { _minDistance = Clamp(distance, 0.0f, 1e9f); }
void AudioSource::SetMaxDistance(float distance) { _maxDistance = Clamp(distance, 0.0f, 1e9f); }

void AudioSource::SetTime(double seconds) {
    // Makes a voice if needed, because the voice is what remembers the start position until Play.
    if (_clip) Voice().SetTime(seconds);
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) {
        Log::Warning("The audio source on {} is switched off and does not play", Name());
        return;
    }
    if (!_clip) return;
    AudioVoice& v = Voice();
    // The first samples already sound at the right level.
    _mix = ComputeMix(Audio::Listener());
    v.Apply(_mix);
    v.Play();
}

void AudioSource::Pause() {
    if (_voice) _voice->Pause();
}

void AudioSource::UnPause() {
    if (!_voice || _voice->State() != VoiceState::Paused) return;
    // UpdateVoice skips paused voices, so the source or listener may have moved since the last
    // mix.
    _mix = ComputeMix(Audio::Listener());
    _voice->Apply(_mix);
    _voice->Resume();
}

void AudioSource::Stop() {
    if (_voice) _voice->Stop();
}

// A pooled (inactive) source holds no device voice, so only live sources count against the device's limit.
void AudioSource::OnDisable() { DropVoice(); }

VoiceMix AudioSource::ComputeMix(const ListenerPose& listener) const {
    VoiceMix mix;
    float group = _output ? _output->Gain() : Audio::Mixer().Master().Gain();
    mix.pitch = _pitch;
    float distanceGain = 1.0f;
    if (_spatialBlend > 0.0f && gameObject()) {
        glm::vec3 d = transform().Position() - listener.position;
        float distance = glm::length(d);
        // The floor keeps lo / clamped from dividing by zero when the minimum distance is 0.
        float lo = std::max(_minDistance, 1e-4f);
        // std::clamp needs its upper limit at or above the lower one, hence the max when the
        // maximum distance is the smaller.
        float clamped = std::clamp(distance, lo, std::max(lo, _maxDistance));
        // With minimum 1, distance 4 and full blend the gain is 1 / 4 = 0.25; with blend 0.5 it is
        // 1 + (0.25 - 1) x 0.5 = 0.625.
        distanceGain = 1.0f + (lo / clamped - 1.0f) * _spatialBlend;
        // At the listener's own place there is no direction to normalize, so it stays zero.
        if (distance > 1e-5f) {
            glm::vec3 dir = d / distance;
            // Forward and up must be unit length and at right angles. The default pose gives (-1,
            // 0, 0), so a source at +x is heard on the left.
            glm::vec3 right = glm::cross(listener.forward, listener.up);
            // Listener axes: +x right, +y up, -z ahead; a partly 3D sound leans to the front.
            glm::vec3 local{glm::dot(dir, right), glm::dot(dir, listener.up), -glm::dot(dir, listener.forward)};
            glm::vec3 blended = glm::vec3(0.0f, 0.0f, -1.0f) * (1.0f - _spatialBlend) + local * _spatialBlend;
            float len = glm::length(blended);
            // The two parts can cancel: a source straight behind at blend 0.5 adds up to zero and
            // gets no direction.
            mix.direction = len > 1e-5f ? blended / len : glm::vec3(0.0f);
        }
    }
    mix.gain = group * _volume * distanceGain;
    return mix;
}

void AudioSource::UpdateVoice(double seconds, const ListenerPose& listener) {
    // The caller must make sure there is a voice; only a playing one is mixed and advanced.
    if (_voice->State() != VoiceState::Playing) return;
    _mix = ComputeMix(listener);
    _voice->Apply(_mix);
    _voice->Advance(seconds);
}

// Needs a voice. Unlike DropVoice it leaves the source registered, so Audio's list stays intact
// while the output is swapped.
void AudioSource::ReleaseVoice() {
    _savedState = _voice->State();
    _savedTime = _voice->Time();
    _voice.reset();
}

void AudioSource::RestoreVoice() {
    _voice = Audio::Output().CreateVoice();
    _voice->SetClip(_clip);
    _voice->SetLoop(_loop);
    if (_savedState == VoiceState::Stopped) return;
    // Set while the new voice is still stopped, so Play starts from here; the last mix goes on
    // before the first sample.
    _voice->SetTime(_savedTime);
    _voice->Apply(_mix);
    _voice->Play();
    // A voice can only be paused from playing, so a paused source is started first and then held.
    if (_savedState == VoiceState::Paused) _voice->Pause();
}

void AudioSource::Reflect(TypeBuilder<AudioSource>& t) {
    t.Field("_clip", &AudioSource::_clip)
        .Field("_volume", &AudioSource::_volume)
        .Field("_pitch", &AudioSource::_pitch)
        .Field("_loop", &AudioSource::_loop)
        .Field("_spatialBlend", &AudioSource::_spatialBlend)
        .Field("_minDistance", &AudioSource::_minDistance)
        .Field("_maxDistance", &AudioSource::_maxDistance)
        .Field("_output", &AudioSource::_output)
        .Custom([](AudioSource& s, const Json&) {
            // Data goes through the same limits as the setters.
            s.SetVolume(s._volume);
            s.SetPitch(s._pitch);
            s.SetSpatialBlend(s._spatialBlend);
            s.SetMinDistance(s._minDistance);
            s.SetMaxDistance(s._maxDistance);
            // Reading the fields bypasses SetClip and SetLoop, so an existing voice is told here;
            // being given a clip stops it.
            if (s._voice) {
                s._voice->SetClip(s._clip);
                s._voice->SetLoop(s._loop);
            }
        });
}

}  // namespace Engine
