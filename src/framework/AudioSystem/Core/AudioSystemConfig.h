#pragma once
// The audio system's data asset (resource path "AudioSystemConfig"): every clip the system
// can play, and how long and along which curve volume changes run.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/TypeRegistry.h"

namespace Game::AudioSystem::Core {

enum class VolumeChangeType { Static = 0, Percent = 1 };

class AudioSystemConfig : public Engine::Object {
public:
    static constexpr float C_DEFAULT_VOLUME_CHANGE_DURATION = 1.0f;
    static constexpr const char* ResourcePath = "AudioSystemConfig";

    AudioSystemConfig();

    const std::vector<Engine::AudioClipPtr>& RegisteredClips() const { return _registeredClips; }
    void SetRegisteredClips(std::vector<Engine::AudioClipPtr> clips) { _registeredClips = std::move(clips); }
    const Engine::AnimationCurve& VolumeCurve() const { return _volumeChangeCurve; }
    void SetVolumeCurve(Engine::AnimationCurve curve) { _volumeChangeCurve = std::move(curve); }
    void SetVolumeChange(VolumeChangeType type, float duration) {
        _volumeChangeType = type;
        _volumeChangeDuration = duration;
    }

    // Percent: the clip's length x the duration (0 without a clip); Static: the duration in seconds.
    float GetVolumeChangeDuration(const Engine::AudioClip* clip) const;

    static void Reflect(Engine::TypeBuilder<AudioSystemConfig>& t);

private:
    VolumeChangeType _volumeChangeType = VolumeChangeType::Static;
    float _volumeChangeDuration = C_DEFAULT_VOLUME_CHANGE_DURATION;
    Engine::AnimationCurve _volumeChangeCurve;
    std::vector<Engine::AudioClipPtr> _registeredClips;
};

}  // namespace Game::AudioSystem::Core
