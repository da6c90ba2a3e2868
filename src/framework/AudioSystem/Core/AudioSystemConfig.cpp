/*
 * Gives the audio system's settings their defaults and data fields, and works out how long a
 * volume change lasts.
 */
#include "framework/AudioSystem/Core/AudioSystemConfig.h"

#include "engine/core/TypeReflection.h"

ENGINE_TYPE(Game::AudioSystem::Core::AudioSystemConfig, "Game.AudioSystem.Core.AudioSystemConfig");

namespace Game::AudioSystem::Core {

AudioSystemConfig::AudioSystemConfig() : _volumeChangeCurve(Engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f)) {}

float AudioSystemConfig::GetVolumeChangeDuration(const Engine::AudioClip* clip) const {
    // Percent takes the duration as a share of the clip: a Length of 8 and a duration of 0.25 give
    // 2. Static ignores the clip, so a null one changes nothing there.
    if (_volumeChangeType == VolumeChangeType::Percent)
        return clip ? static_cast<float>(clip->Length()) * _volumeChangeDuration : 0.0f;
    return _volumeChangeDuration;
}

void AudioSystemConfig::Reflect(Engine::TypeBuilder<AudioSystemConfig>& t) {
    t.Field("_volumeChangeType", &AudioSystemConfig::_volumeChangeType)
        .Field("_volumeChangeDuration", &AudioSystemConfig::_volumeChangeDuration)
        .Field("_volumeChangeCurve", &AudioSystemConfig::_volumeChangeCurve)
        .Field("_registeredClips", &AudioSystemConfig::_registeredClips);
}

}  // namespace Game::AudioSystem::Core
