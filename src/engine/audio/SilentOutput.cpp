/*
 * Tracks playback for a voice that makes no sound, as a state plus a position in seconds. The
 * control calls switch the state, and Advance, fed with elapsed time, moves the position only
 * while Playing.
 */
#include "engine/audio/SilentOutput.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void SilentVoice::SetClip(AudioClipPtr clip) {
    _clip = std::move(clip);
    Stop();
}

void SilentVoice::Play() {
    if (!_clip) return;
    // From Stopped the position is kept, so an earlier SetTime picks the starting point.
    if (_state != VoiceState::Stopped) _time = 0.0;
    _state = VoiceState::Playing;
}

void SilentVoice::Pause() {
    if (_state == VoiceState::Playing) _state = VoiceState::Paused;
}

void SilentVoice::Resume() {
    if (_state == VoiceState::Paused) _state = VoiceState::Playing;
}

void SilentVoice::Stop() {
    _state = VoiceState::Stopped;
    _time = 0.0;
}

void SilentVoice::SetTime(double seconds) {
    if (!_clip || !std::isfinite(seconds)) return;
    _time = std::clamp(seconds, 0.0, std::max(0.0, _clip->Length()));
}

void SilentVoice::Advance(double seconds) {
    if (_state != VoiceState::Playing || !_clip) return;
    _time += std::max(0.0, seconds) * std::max(0.0f, _mix.pitch);
    double length = _clip->Length();
    if (_time < length) return;
    // fmod keeps the overshoot: a 2 s loop reaching 4.5 s goes on at 0.5 s. A zero length cannot
    // be wrapped, so it stops.
    if (_loop && length > 0.0) _time = std::fmod(_time, length);
    else Stop();
}

}  // namespace Engine
