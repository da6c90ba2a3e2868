/*
 * Listens to the settings system on its own object and turns switch changes into volumes. Awake
 * attaches the listener and OnDestroy removes it, through a weak reference because the settings
 * system may be gone by then.
 */
#include "framework/Settings/AudioSettings.h"

#include "engine/core/TypeReflection.h"
#include "framework/AudioSystem/Core/AudioSystemBase.h"
#include "framework/AudioSystem/Extensions/AudioSystemSingletonAccess.h"
#include "framework/Settings/SettingsSystem.h"

namespace TQ::Settings {

void AudioSettings::Awake() {
    _instance = this;
    auto* settings = GetComponent<SettingsSystem>();
    _settings = settings;
    if (settings) _listener = settings->OnValueChanged += [this](const std::string& key) { ValueChanged(key); };
}

void AudioSettings::OnDestroy() {
    if (auto* settings = _settings.Get(); settings && _listener) settings->OnValueChanged.Remove(_listener);
    _listener = 0;
}

void AudioSettings::ValueChanged(const std::string& key) {
    // The event carries only the key, so the value is read back from the preference store and must
    // be written there before the event is raised. A key with nothing stored counts as off.
    const bool on = SettingsSystem::LoadSetting(key, false);
    auto* audio = Game::AudioSystem::Extensions::AudioSystemSingletonAccess::Instance();
    if (key == "UISound") {
        if (audio) audio->AudioCreator().SetSFXVolume(on ? 1.0f : 0.0f);
    } else if (key == "Music") {
        if (audio) audio->AudioCreator().SetAmbientVolume(on ? MusicVolume : 0.0f);
    } else if (key == "Planet") {
        // Kept here even without an audio system; readers fetch it through PlanetVolumeMultiplier.
        _planetMultiplier = on ? 1.0f : 0.0f;
    }
}

}  // namespace TQ::Settings

ENGINE_TYPE(TQ::Settings::AudioSettings, "TQ.Settings.AudioSettings", Engine::Component);
