#pragma once
// Turns three switches into sound volumes: "UISound" sets the audio system's SFX volume to 1
// or 0, "Music" its ambient (music) volume to 0.75 or 0, "Planet" the planet multiplier that
// the camera's sound component applies to the planet volume to 1 or 0. It sits on the object
// of the settings system, which it must reach before the boot does (it wakes first), so the
// start-up replay applies the stored values.
#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"

namespace TQ::Settings {

class SettingsSystem;

class AudioSettings : public Engine::Component {
public:
    static constexpr float MusicVolume = 0.75f;

    // The last one that woke.
    static AudioSettings* Instance() { return _instance.Get(); }
    // 0 until the "Planet" switch was applied.
    float PlanetVolumeMultiplier() const { return _planetMultiplier; }

    void ValueChanged(const std::string& key);

    void Awake() override;
    void OnDestroy() override;

private:
    static inline Engine::WeakRef<AudioSettings> _instance;
    float _planetMultiplier = 0.0f;
    Engine::WeakRef<SettingsSystem> _settings;
    Engine::ListenerId _listener = 0;
};

}  // namespace TQ::Settings
