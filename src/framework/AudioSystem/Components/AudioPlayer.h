#pragma once
// A keyed sound on a scene object: played when its button is clicked (button), when it is
// switched on (onEnableKey), or by scene events (PlaySound). As SFX, or as the music
// (music: replaces the music softly). Goes through the scene's audio system; nothing
// happens in a scene without one.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "framework/AudioSystem/Core/AudioController.h"
#include "framework/AudioSystem/Core/AudioMeta.h"

namespace Game::AudioSystem::Test {

class AudioPlayer : public Engine::Component {
public:
    // Logs the object, plays _key, then a voice phrase when phrasewsound.
    void PlaySound();
    void PlaySound(const Core::AudioKey& key);
    void PlayPhrase(int index);
    // A random entry of voicephrases, with probability voicechance.
    void PlayPhrase();
    // Old-style clips: they only log a warning.
    void PlayVoice();
    void PlayClip(const Engine::AudioClipPtr& clip);
    void BacktoDefaultMusic();
    void StopMusic();
    // Fades the sound last started out over a second, then releases it.
    void StopSound();

    // The sound last started, while it lasts.
    Core::AudioController* Controller() const { return _controller.Get(); }
    void SetKey(Core::AudioKey key) { _key = std::move(key); }

    void Awake() override;
    void OnEnable() override;

    static void Reflect(Engine::TypeBuilder<AudioPlayer>& t);

private:
    Core::AudioKey _key;
    Core::AudioKey onEnableKey;
    Engine::AudioClipPtr onEnableClip;
    bool music = false;
    float voicechance = 0.5f;
    bool voiceOnEnable = false;
    bool button = false;
    bool phrasewsound = false;
    Core::AudioControllerRef _controller;
    std::vector<Engine::AudioClipPtr> phrases;
    std::vector<Core::AudioKey> voicephrases;
};

// Binds its button's click to a sound hook that plays nothing.
class ButtonSound : public Engine::Component {
public:
    void Start() override;
    void PlaySound() {}
};

// Plays one key as SFX or as the music.
class MonoAudioCaller : public Engine::Component {
public:
    enum class Channel { SFX = 0, Ambient = 1 };

    void Play();
    void Stop();
    Core::AudioController* Controller() const { return _controller.Get(); }

    static void Reflect(Engine::TypeBuilder<MonoAudioCaller>& t);

private:
    Core::AudioKey _key;
    Channel _audioType = Channel::SFX;
    Core::AudioControllerRef _controller;
};

}  // namespace Game::AudioSystem::Test
