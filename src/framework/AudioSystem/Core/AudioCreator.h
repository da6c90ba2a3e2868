#pragma once
// Makes and routes the keyed sounds of an AudioSystemBase: a pooled AudioController per
// sound, prepared from the library entry of its key, optionally filed in a named channel
// ("SFX", "Music", "Planet") whose mixer group carries that channel's volume. A channel holds
// at most one controller per key. Also keeps the four volumes (stored in the save module,
// applied to the mixer in dB).
//
// Authored inside the system component as "_audioCreator":
//   "_audioControllerPrefab"  template of a player (an AudioSource and an AudioController)
//   "_audioMixer"             any value (e.g. "Master") selects the game's mixer; null or absent: none
//   "_defaultAmbientMusic"    the key BackToDefaultAmbient plays
#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Template.h"
#include "engine/scene/WeakRef.h"
#include "framework/AudioSystem/Core/AudioController.h"
#include "framework/AudioSystem/Core/AudioMeta.h"
#include "framework/AudioSystem/Core/Pool.h"

namespace Engine {
class AudioMixer;
}

namespace Game::AudioSystem::Core {

class AudioLibrary;
class AudioSystemBase;

// The controllers of one channel, in the order they were filed.
class AudioChannel {
public:
    struct Entry {
        std::string key;
        Engine::WeakRef<AudioController> controller;
    };

    bool Empty() const { return First() == nullptr; }
    size_t Count() const;
    AudioController* First() const;
    AudioController* Find(const std::string& key) const;
    bool Contains(const AudioController* controller) const;
    std::vector<AudioController*> Controllers() const;

private:
    friend class AudioCreator;
    std::vector<Entry> _entries;
};

class AudioCreator {
public:
    static constexpr const char* C_SFXChannelName = "SFX";
    static constexpr const char* C_AmbientChannelName = "Music";
    static constexpr const char* C_PlanetChannelName = "Planet";
    static constexpr const char* c_globalVolumeParameter = "MasterVolume";
    static constexpr const char* c_SFXVolumeParameter = "SFXVolume";
    static constexpr const char* c_AmbientVolumeParameter = "AmbientVolume";
    static constexpr const char* c_PlanetVolumeParameter = "PlanetVolume";
    static constexpr int PoolCapacity = 10;
    static constexpr int PoolMaxSize = 10000;

    AudioCreator() = default;
    AudioCreator(const AudioCreator&) = delete;
    AudioCreator& operator=(const AudioCreator&) = delete;

    // Keeps the library, makes the pool under the system's object, then applies the four
    // stored volumes (master, SFX, ambient, planet).
    void Init(AudioLibrary* library, AudioSystemBase* audioSystem);

    // Sounds. Null for an empty key, "None" or a key without entry; callers check.
    // Prepared for the key, not playing, in no channel, at the origin.
    AudioController* CreateSimpleAudio(const std::string& key);
    AudioController* Play(const std::string& key);
    AudioController* PlaySimpleSFX(const std::string& key);
    // Replaces the music: the old "Music" channel stops (fading out when soft), the new sound
    // loops in "Music" (fading in from 0 to its own volume when soft).
    AudioController* PlaySimpleAmbient(const std::string& key, bool softChangeFromPrevious);
    AudioController* BackToDefaultAmbient();
    // Gives a controller another key's clip, volume and pitch (a new pitch draw); it keeps its
    // channel, loop and play state. Nothing for a key without entry or clip.
    void SetClipFor(AudioController* controller, const std::string& key);

    // Stops
    void HardStopAllActiveAudio();
    void SoftStopAllActiveAudio();
    void HardStopChannel(const std::string& name);
    void SoftStopChannel(const std::string& name);

    // Channels
    // Files the controller under its key (moving it from another channel) and routes its
    // source to the channel's mixer group. When the channel holds that key already, the
    // controller is not filed, but it still goes to the channel's group so the channel's
    // volume holds for it.
    void AddToChannel(AudioController* controller, const std::string& name);
    void RemoveFromChannels(AudioController* controller);
    bool ChannelExists(const std::string& name) const;
    // Null when the channel was never made.
    const AudioChannel* GetChannel(const std::string& name) const;
    // The controllers handed out and not released yet.
    std::vector<AudioController*> InUse() const;
    // The config's change duration for the controller's clip.
    float VolumeChangeDuration(const AudioController& controller) const;

    // Volumes, stored as given and written to disk at once; applied clamped to [0, 10]:
    // 0 -> -80 dB, else 20 log10 (value) dB. Without saveImmediately the value waits in the
    // store for its next write (the camera's planet volume changes at every step of a zoom,
    // and a write costs milliseconds).
    float GlobalVolume() const { return GetVolume(c_globalVolumeParameter); }
    void SetGlobalVolume(float value) { SetVolume(value, c_globalVolumeParameter); }
    float SFXVolume() const { return GetVolume(c_SFXVolumeParameter); }
    void SetSFXVolume(float value) { SetVolume(value, c_SFXVolumeParameter); }
    float AmbientVolume() const { return GetVolume(c_AmbientVolumeParameter); }
    void SetAmbientVolume(float value) { SetVolume(value, c_AmbientVolumeParameter); }
    float PlanetVolume() const { return GetVolume(c_PlanetVolumeParameter); }
    void SetPlanetVolume(float value, bool saveImmediately = true) { SetVolume(value, c_PlanetVolumeParameter, saveImmediately); }
    // The stored value, 1 when nothing is stored.
    float GetVolume(const std::string& parameterName) const;
    void SetVolume(float value, const std::string& parameterName, bool saveImmediately = true);
    static float ToDecibels(float value);

    // Authoring
    void SetControllerTemplate(Engine::TemplateRef controllerTemplate) { _audioControllerPrefab = std::move(controllerTemplate); }
    void SetMixer(Engine::AudioMixer* mixer) { _audioMixer = mixer; }
    Engine::AudioMixer* Mixer() const { return _audioMixer; }
    void SetDefaultAmbientMusic(AudioKey key) { _defaultAmbientMusic = std::move(key); }
    const AudioKey& DefaultAmbientMusic() const { return _defaultAmbientMusic; }
    Pool<AudioController>* GeneralPool() const { return _generalPool.get(); }
    void ReadFields(const nlohmann::json& fields);

    // Events
    Engine::Event<const std::string&> AudioCalledByKey;
    Engine::Event<AudioController*, const std::string&> AudioWasAddedToChannel;
    Engine::Event<AudioController*, const std::string&> AudioWasRemovedFromChannel;

private:
    AudioController* CreateAudio(const std::string& key, const glm::vec3& position);
    Engine::GameObject* MakeController();
    void Wire(AudioController& controller);
    void ControllerReleased(AudioController* controller);
    void AssignMixerGroup(AudioController& controller, const std::string& channel);
    void RemoveEntry(AudioChannel& channel, const AudioController* controller);

    Engine::TemplateRef _audioControllerPrefab;
    AudioLibrary* _library = nullptr;
    Engine::WeakRef<AudioSystemBase> _audioSystem;
    std::unique_ptr<Pool<AudioController>> _generalPool;
    std::vector<Engine::WeakRef<AudioController>> _inUse;
    Engine::AudioMixer* _audioMixer = nullptr;
    AudioKey _defaultAmbientMusic;
    std::map<std::string, AudioChannel, std::less<>> _channels;
};

}  // namespace Game::AudioSystem::Core
