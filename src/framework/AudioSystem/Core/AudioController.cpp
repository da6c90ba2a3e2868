/*
 * Wraps an audio source as a reusable player that moves between a pool and its users. Set prepares
 * it for a new sound, Play starts the clip, and StopAndRelease clears it and gives it back. Two
 * sequences run alongside over the frames: EndWatch reports the end of the clip and may release
 * the player, VolumeChange carries fades. Each has a generation counter that its stop method
 * raises, so a sequence that wakes with an old number quits without touching the player's next
 * use.
 */
#include "framework/AudioSystem/Core/AudioController.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/TypeReflection.h"
#include "engine/time/Time.h"
#include "framework/AudioSystem/Core/AudioSystemBase.h"

ENGINE_TYPE(Game::AudioSystem::Core::AudioController, "Game.AudioSystem.Core.AudioController", Engine::Component);

namespace Game::AudioSystem::Core {

void AudioController::Reflect(Engine::TypeBuilder<AudioController>& t) {
    t.Field("_audioSource", &AudioController::_audioSource).Field("_autoReleaseOnFinish", &AudioController::_autoReleaseOnFinish);
}

void AudioController::Awake() {
    if (!_audioSource.Get()) _audioSource = GetComponent<Engine::AudioSource>();
    ReadAuthored();
}

// Has to read the source before Set or a setter overwrites these values, hence the call from both
// Awake and Set. The flag is raised only when a source was found, so a later call can still try.
void AudioController::ReadAuthored() {
    if (_authoredRead) return;
    if (auto* s = Source()) {
        _authoredSpatialBlend = s->SpatialBlend();
        _authoredGroup = s->OutputAudioMixerGroup();
        _authoredRead = true;
    }
}

// The fallback serves callers that arrive before Awake has filled the reference.
Engine::AudioSource* AudioController::Source() const {
    if (auto* s = _audioSource.Get()) return s;
    return GetComponent<Engine::AudioSource>();
}

AudioSystemBase* AudioController::AudioSystem() const { return _audioSystemBase.Get(); }

// Marks the player as in use without preparing a sound; without the mark StopAndRelease would not
// return it to the pool.
void AudioController::HandOut(Pool<AudioController>* myPool, AudioSystemBase* audioSystemBase) {
    _myPool = myPool;
    _audioSystemBase = audioSystemBase;
    _handedOut = true;
}

// Wipes what the previous use left behind. Both sequences are stopped before the new clip goes in,
// or an old fade would change its volume and an old watch would report its end. The channel is
// cleared directly, without a switch request.
void AudioController::Set(const std::string& key, Engine::AudioClipPtr clip, float volume, float pitch,
                          Pool<AudioController>* myPool, AudioSystemBase* audioSystemBase) {
    ReadAuthored();
    Engine::AudioSource* s = Source();
    if (s && s->IsPlaying()) s->Stop();
    StopEndWatch();
    StopVolumeChange();
    _myPool = myPool;
    _audioSystemBase = audioSystemBase;
    _key = key;
    _channel.clear();
    if (s) {
        s->SetClip(std::move(clip));
        s->SetLoop(false);
        s->SetVolume(volume);
        s->SetPitch(pitch);
        // A player used before may have been 3D or on another group.
        s->SetSpatialBlend(_authoredSpatialBlend);
        s->SetOutputAudioMixerGroup(_authoredGroup);
    }
    _isActive = true;
    _autoReleaseOnFinish = c_defaultAutoRelease;
    _paused = false;
    _handedOut = true;
}

void AudioController::Play() {
    Engine::AudioSource* s = Source();
    // Resuming keeps the running watch and fade, which only waited during the pause; a fresh start
    // replaces the watch and drops the fade.
    if (_paused) {
        _paused = false;
        if (s) s->UnPause();
        return;
    }
    if (!s || !s->Clip()) {
        // Nothing to play and no length to watch.
        StopAndRelease();
        return;
    }
    s->Play();
    StopEndWatch();
    std::uint64_t generation = _endWatchGeneration;
    Engine::SequenceId id = StartSequence(EndWatch(generation));
    // Stored only if nothing replaced the watch while it was being started; otherwise the newer id
    // would be lost.
    if (generation == _endWatchGeneration) _endWatch = id;
    StopVolumeChange();
    _changeVolumeProgress = 0.0f;
}

// The flag also freezes both sequences, so neither the fade nor the end of the clip advances while
// paused.
void AudioController::Pause() {
    _paused = true;
    if (auto* s = Source()) s->Pause();
}

void AudioController::StopAndRelease() {
    if (auto* s = Source()) {
        s->Stop();
        s->SetClip(nullptr);
    }
    bool wasHandedOut = _handedOut;
    _handedOut = false;
    _isActive = false;
    _paused = false;
    StopEndWatch();
    StopVolumeChange();
    _changeVolumeProgress = 0.0f;
    // A second release must not put the player into the pool twice.
    if (!wasHandedOut) return;
    // Releasing or notifying may hand the player out again, and even release it a second time,
    // before this call goes on. If this release is number 5 and a nested one makes it 6, the
    // numbers differ and the key is left alone. The key is cleared last so that listeners can
    // still read it.
    std::uint64_t use = ++_use;
    if (_myPool && _audioSystemBase.Get()) _myPool->Release(this);
    Released.Invoke(this);
    // Unless a listener handed it out again already.
    if (use == _use && !_handedOut) _key.clear();
}

// A target of 0 or less stands for the present volume, read before the fade drops the source to 0.
void AudioController::SoftRaiseVolume(float duration, float changeVolumeProgress, float targetVolume, Callback onFinished) {
    if (targetVolume <= 0.0f) targetVolume = CurrentVolume();
    ChangeVolume(duration, changeVolumeProgress, 0.0f, targetVolume, std::move(onFinished));
}

// On a silent source the callback runs before this method returns, so callers must not count on a
// delay.
void AudioController::SoftOmitVolume(float duration, Callback onFinished) {
    float current = CurrentVolume();
    if (current <= 0.0f) {
        StopVolumeChange();
        if (onFinished) onFinished(this);
        return;
    }
    ChangeVolume(duration, 0.0f, current, 0.0f, std::move(onFinished));
}

// The starting progress becomes elapsed time: 0.25 of a 2 s change starts the timer at 0.5 s,
// leaving 1.5 s. A negative duration counts as 0 here.
void AudioController::ChangeVolume(float duration, float progressToStartFrom, float from, float to, Callback onFinished) {
    StopVolumeChange();
    _changeVolumeProgress = 0.0f;
    float timer = std::clamp(progressToStartFrom, 0.0f, 1.0f) * std::max(duration, 0.0f);
    std::uint64_t generation = _volumeChangeGeneration;
    Engine::SequenceId id = StartSequence(VolumeChange(generation, duration, timer, from, to, std::move(onFinished)));
    // A zero duration can finish during the start itself, and its callback may begin or stop
    // another change; the check keeps this id from overwriting that result.
    if (generation == _volumeChangeGeneration) _volumeChange = id;
}

Engine::Sequence AudioController::VolumeChange(std::uint64_t generation, float duration, float timer, float from, float to,
                                               Callback onFinished) {
    auto apply = [this, from, to](float progress) {
        _changeVolumeProgress = progress;
        AudioSystemBase* system = _audioSystemBase.Get();
        // Without a system the change is linear. From 0.8 to 0 with k at 0.25 the volume is 0.6;
        // the clamp keeps a curve that leaves 0..1 from pushing the volume past either end.
        float k = system ? system->Config().VolumeCurve().Evaluate(progress) : progress;
        if (auto* s = Source()) s->SetVolume(from + (to - from) * std::clamp(k, 0.0f, 1.0f));
    };
    // The first frame already sounds at the starting point of the change.
    apply(duration > 0.0f ? timer / duration : 1.0f);
    while (timer < duration) {
        co_await Engine::NextFrame();
        if (generation != _volumeChangeGeneration) co_return;
        if (_paused) continue;
        timer += Engine::Time::DeltaTime();
        apply(std::min(timer / duration, 1.0f));
    }
    // Cleared before the callback, which often releases the player: StopVolumeChange would
    // otherwise stop the very sequence that is running it.
    _volumeChange = 0;
    if (onFinished) onFinished(this);
}

void AudioController::StopVolumeChange() {
    ++_volumeChangeGeneration;
    if (_volumeChange) StopSequence(_volumeChange);
    _volumeChange = 0;
}

// Keeps its own clock, starting at the source's position and advancing by real frame time times
// pitch: a 3 s clip at pitch 1.5 ends after 2 s. It quits without reporting an end when the source
// or clip is gone.
Engine::Sequence AudioController::EndWatch(std::uint64_t generation) {
    Engine::AudioSource* start = Source();
    double timer = start ? start->Time() : 0.0;
    for (;;) {
        co_await Engine::NextFrame();
        if (generation != _endWatchGeneration) co_return;
        if (_paused) continue;
        Engine::AudioSource* s = Source();
        if (!s || !s->Clip()) co_return;
        timer += static_cast<double>(Engine::Time::UnscaledDeltaTime()) * s->Pitch();
        double length = s->Clip()->Length();
        if (timer < length) continue;
        OnAudioFinished.Invoke(this);
        // A listener may have played it again or released it.
        if (generation != _endWatchGeneration) co_return;
        if (s->Loop()) {
            // Carries the surplus into the next round: 3.02 s of a 3 s clip restarts at 0.02, so
            // the reports do not drift. Each round raises OnAudioFinished once.
            timer = std::max(0.0, timer - length);
            continue;
        }
        // Forgotten first, so that StopAndRelease does not stop the sequence it is called from.
        _endWatch = 0;
        if (_autoReleaseOnFinish) StopAndRelease();
        co_return;
    }
}

void AudioController::StopEndWatch() {
    ++_endWatchGeneration;
    if (_endWatch) StopSequence(_endWatch);
    _endWatch = 0;
}

// With a listener attached the switch is only requested, with the old and new names, and this
// method leaves _channel unchanged.
void AudioController::SetChannel(const std::string& channel) {
    if (channel == _channel) return;
    if (ChannelSwitchRequested.Empty()) {
        _channel = channel;
        return;
    }
    ChannelSwitchRequested.Invoke(this, _channel, channel);
}

std::string AudioController::ClipName() const {
    auto clip = Clip();
    return clip ? clip->Name() : std::string();
}

Engine::AudioClipPtr AudioController::Clip() const {
    auto* s = Source();
    return s ? s->Clip() : nullptr;
}

// Returns 0 without a clip, and for a clip of no length, which would divide by zero.
float AudioController::NormalizedProgress() const {
    auto* s = Source();
    if (!s || !s->Clip() || s->Clip()->Length() <= 0.0) return 0.0f;
    return static_cast<float>(s->Time() / s->Clip()->Length());
}

void AudioController::SetNormalizedProgress(float progress) {
    auto* s = Source();
    if (!s || !s->Clip()) return;
    s->SetTime(static_cast<double>(std::clamp(progress, 0.0f, 1.0f)) * s->Clip()->Length());
}

float AudioController::CurrentVolume() const {
    auto* s = Source();
    return s ? s->Volume() : 0.0f;
}

bool AudioController::Loop() const {
    auto* s = Source();
    return s && s->Loop();
}

// EndWatch reads the flag at the end of each round, so switching it off lets the current round
// finish. Set switches it off for the next use.
void AudioController::SetLoop(bool loop) {
    if (auto* s = Source()) s->SetLoop(loop);
}

// Any blend above 0 counts as 3D, so an authored 0.3 reads as true, while the setter writes only 0
// or 1.
bool AudioController::ThreeDSound() const {
    auto* s = Source();
    return s && s->SpatialBlend() > 0.0f;
}

void AudioController::SetThreeDSound(bool on) {
    if (auto* s = Source()) s->SetSpatialBlend(on ? 1.0f : 0.0f);
}

Engine::AudioMixerGroup* AudioController::AudioMixerGroup() const {
    auto* s = Source();
    return s ? s->OutputAudioMixerGroup() : nullptr;
}

// Lasts until the next Set, which puts the authored group back.
void AudioController::SetAudioMixerGroup(Engine::AudioMixerGroup* group) {
    if (auto* s = Source()) s->SetOutputAudioMixerGroup(group);
}

}  // namespace Game::AudioSystem::Core
