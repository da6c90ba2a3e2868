#pragma once
// The output of headless runs, and of the window build when no device opens: no sound,
// but every voice keeps its clip, state and mix, and its position moves by frame time x
// pitch; a clip that does not loop stops at its end, a looping one wraps.
#include "engine/audio/AudioOutput.h"

namespace Engine {

class SilentVoice : public AudioVoice {
public:
    void SetClip(AudioClipPtr clip) override;
    void SetLoop(bool loop) override { _loop = loop; }
    void Play() override;
    void Pause() override;
    void Resume() override;
    void Stop() override;
    VoiceState State() const override { return _state; }
    double Time() const override { return _time; }
    void SetTime(double seconds) override;
    void Apply(const VoiceMix& mix) override { _mix = mix; }
    void Advance(double seconds) override;

    const VoiceMix& Mix() const { return _mix; }

private:
    AudioClipPtr _clip;
    bool _loop = false;
    VoiceState _state = VoiceState::Stopped;
    double _time = 0.0;
    VoiceMix _mix;
};

class SilentOutput : public AudioOutput {
public:
    std::string Name() const override { return "silent"; }
    bool IsSilent() const override { return true; }
    std::unique_ptr<AudioVoice> CreateVoice() override { return std::make_unique<SilentVoice>(); }
};

}  // namespace Engine
