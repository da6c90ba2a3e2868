#pragma once
// A sound player on a game object. It plays one clip at a time through the output that
// Audio holds, at gain = mixer group (with the master above it) x Volume() x distance, where
// distance only counts for the SpatialBlend() part (0: flat 2D sound, 1: fully 3D at the
// object's world position; the gain falls as MinDistance / distance up to MaxDistance).
// A source without an output group goes to the master directly.
//
//   Play()      from the start, or from the position SetTime gave a stopped source;
//               a playing or paused source starts over
//   Pause()/UnPause()   hold and resume;  IsPlaying() is false while paused
//   Stop()      position back to 0; so does the end of a clip that does not loop, and
//               switching the source or its object off
//   Time()      play position in seconds: the device's on OpenAL; on the silent output it
//               moves once per frame (Audio::Update) by the real frame time x pitch
// A source that is switched off does not play (a warning says so).
//
// Fields in data: "_clip" (resource path), "_volume", "_pitch", "_loop", "_spatialBlend",
// "_minDistance", "_maxDistance", "_output" (group name: "SFX", "Music", "Planet" or null).
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioOutput.h"
#include "engine/scene/Component.h"

namespace Engine {

struct ListenerPose;

class AudioSource : public Component {
public:
    AudioSource() = default;
    ~AudioSource() override;

    const AudioClipPtr& Clip() const { return _clip; }
    float Volume() const { return _volume; }
    float Pitch() const { return _pitch; }
    bool Loop() const { return _loop; }
    float SpatialBlend() const { return _spatialBlend; }
    float MinDistance() const { return _minDistance; }
    float MaxDistance() const { return _maxDistance; }
    AudioMixerGroup* OutputAudioMixerGroup() const { return _output; }
    bool IsPlaying() const;
    bool IsPaused() const;
    double Time() const;
    // What the mixer made of the source when it last sounded (gain, pitch, direction).
    const VoiceMix& Mix() const { return _mix; }

    // Stops the source; the position goes back to 0.
    void SetClip(AudioClipPtr clip);
    void SetVolume(float volume);      // clamped to [0, 1]
    void SetPitch(float pitch);        // clamped to [0, 3]; 0 holds the sound
    void SetLoop(bool loop);
    void SetSpatialBlend(float blend);  // clamped to [0, 1]
    void SetMinDistance(float distance);
    void SetMaxDistance(float distance);
    void SetOutputAudioMixerGroup(AudioMixerGroup* group) { _output = group; }
    void SetTime(double seconds);      // within the clip

    void Play();
    void Pause();
    void UnPause();
    void Stop();

    void OnDisable() override;

    static void Reflect(TypeBuilder<AudioSource>& t);

private:
    friend class Audio;

    // The voice on the current output, made when first needed.
    AudioVoice& Voice();
    void DropVoice();
    VoiceMix ComputeMix(const ListenerPose& listener) const;
    // Once per frame from Audio::Update.
    void UpdateVoice(double seconds, const ListenerPose& listener);
    // Output changes: the voice goes, then comes back on the new output in the same state.
    void ReleaseVoice();
    void RestoreVoice();

    AudioClipPtr _clip;
    float _volume = 1.0f;
    float _pitch = 1.0f;
    bool _loop = false;
    float _spatialBlend = 0.0f;
    float _minDistance = 1.0f;
    float _maxDistance = 500.0f;
    AudioMixerGroup* _output = nullptr;

    std::unique_ptr<AudioVoice> _voice;
    VoiceMix _mix;
    VoiceState _savedState = VoiceState::Stopped;
    double _savedTime = 0.0;
};

}  // namespace Engine
