#pragma once
// Where sources sound: an output makes one voice per source. Two outputs exist: OpenAL
// (OpenAlOutput) and the silent one (SilentOutput), which keeps the same state and moves
// play positions with the frame clock. Sources talk to their voice only; Audio owns the output.
#include <glm/vec3.hpp>

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace Engine {

enum class VoiceState { Stopped, Playing, Paused };

// What the mixer made of a source this frame.
struct VoiceMix {
    float gain = 1.0f;   // master x group x source x distance
    float pitch = 1.0f;  // playback speed
    // Where the sound comes from, in the listener's axes (+x right, +y up, -z ahead);
    // zero for a sound without direction.
    glm::vec3 direction{0.0f};
};

class AudioVoice {
public:
    virtual ~AudioVoice() = default;

    // Stops the voice; the position goes back to 0.
    virtual void SetClip(AudioClipPtr clip) = 0;
    virtual void SetLoop(bool loop) = 0;
    // Starts from Time() (a stopped voice: 0 or what SetTime gave).
    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    // Position back to 0.
    virtual void Stop() = 0;
    virtual VoiceState State() const = 0;
    virtual double Time() const = 0;
    virtual void SetTime(double seconds) = 0;
    virtual void Apply(const VoiceMix& mix) = 0;
    // Once per frame with the frame's real seconds: a voice that ran past the end of a
    // clip that does not loop is stopped here.
    virtual void Advance(double seconds) = 0;
};

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual std::string Name() const = 0;
    virtual bool IsSilent() const = 0;
    virtual std::unique_ptr<AudioVoice> CreateVoice() = 0;
    // After every voice advanced in the frame.
    virtual void EndFrame() {}
};

}  // namespace Engine
