#pragma once
// A pooled sound player: the audio source on its object, prepared for one sound key at a time.
// Life: pooled (inactive) -> handed out (Set) -> playing -> finished or stopped -> released.
//   Play()            starts the sound (a paused one resumes and nothing else happens); the end
//                     watch restarts and a running volume change stops. A player given no clip
//                     is released instead.
//   end watch         follows the play position (real frame time x pitch, as the source plays);
//                     at the clip's end OnAudioFinished is raised; a loop goes round again,
//                     else, with AutoReleaseOnFinish, the player is released.
//   volume changes    one at a time, along the config's curve, on game time; paused ones wait.
//   StopAndRelease()  stops, clears the clip, goes back to the pool, raises Released. A released
//                     player is handed out again later: keep it in an AudioControllerRef.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Event.h"
#include "engine/scene/Ref.h"
#include "engine/sequences/Sequence.h"
#include "framework/AudioSystem/Core/Pool.h"

namespace Engine {
class AudioMixerGroup;
class AudioSource;
}  // namespace Engine

namespace Game::AudioSystem::Core {

class AudioCreator;
class AudioSystemBase;

class AudioController : public Engine::Component {
public:
    using Callback = std::function<void(AudioController*)>;
    static constexpr bool c_defaultAutoRelease = true;

    // Stops the source, keeps pool, system and key, leaves every channel, sets clip, volume and
    // pitch; no loop, auto-release on, not paused. Spatial blend and output group go back to
    // what the source was authored with.
    virtual void Set(const std::string& key, Engine::AudioClipPtr clip, float volume, float pitch,
                     Pool<AudioController>* myPool, AudioSystemBase* audioSystemBase);
    void Play();
    void Pause();
    virtual void StopAndRelease();
    // From 0 to the target (<= 0: the source's current volume), starting at the given progress.
    void SoftRaiseVolume(float duration, float changeVolumeProgress, float targetVolume, Callback onFinished);
    // From the current volume to 0; a silent source finishes at once.
    void SoftOmitVolume(float duration, Callback onFinished);
    // Asks the creator to move it (an empty name leaves its channel).
    void SetChannel(const std::string& channel);

    bool IsActive() const { return _isActive; }
    bool IsPaused() const { return _paused; }
    const std::string& Channel() const { return _channel; }
    const std::string& Key() const { return _key; }
    std::string ClipName() const;
    Engine::AudioClipPtr Clip() const;
    bool IsChangingVolume() const { return _volumeChange != 0; }
    float ChangeVolumeProgress() const { return _changeVolumeProgress; }
    AudioSystemBase* AudioSystem() const;
    // Play position over the clip's length; 0 without a clip.
    float NormalizedProgress() const;
    void SetNormalizedProgress(float progress);
    float CurrentVolume() const;
    bool Loop() const;
    void SetLoop(bool loop);
    bool ThreeDSound() const;
    void SetThreeDSound(bool on);
    bool AutoReleaseOnFinish() const { return _autoReleaseOnFinish; }
    void SetAutoReleaseOnFinish(bool on) { _autoReleaseOnFinish = on; }
    Engine::AudioMixerGroup* AudioMixerGroup() const;
    void SetAudioMixerGroup(Engine::AudioMixerGroup* group);
    Engine::AudioSource* Source() const;
    // Between being handed out and being released.
    bool HandedOut() const { return _handedOut; }
    // Changes at every release, so a kept reference can tell a later use from its own.
    std::uint64_t UseId() const { return _use; }

    Engine::Event<AudioController*> OnAudioFinished;
    // (controller, old channel, new channel)
    Engine::Event<AudioController*, const std::string&, const std::string&> ChannelSwitchRequested;
    Engine::Event<AudioController*> Released;

    void Awake() override;

    static void Reflect(Engine::TypeBuilder<AudioController>& t);

private:
    friend class AudioCreator;

    // Taken from the pool by the creator, prepared or not.
    void HandOut(Pool<AudioController>* myPool, AudioSystemBase* audioSystemBase);
    void AssignChannel(const std::string& channel) { _channel = channel; }
    void ReadAuthored();
    void ChangeVolume(float duration, float progressToStartFrom, float from, float to, Callback onFinished);
    void StopEndWatch();
    void StopVolumeChange();
    Engine::Sequence EndWatch(std::uint64_t generation);
    Engine::Sequence VolumeChange(std::uint64_t generation, float duration, float timer, float from, float to,
                                  Callback onFinished);

    Engine::Ref<Engine::AudioSource> _audioSource;
    std::string _key;
    bool _paused = false;
    bool _isActive = false;
    bool _autoReleaseOnFinish = c_defaultAutoRelease;
    std::string _channel;
    Pool<AudioController>* _myPool = nullptr;
    Engine::WeakRef<AudioSystemBase> _audioSystemBase;
    Engine::SequenceId _endWatch = 0;
    Engine::SequenceId _volumeChange = 0;
    // Bumped whenever a sequence is replaced or stopped, so an outdated one ends itself.
    std::uint64_t _endWatchGeneration = 0;
    std::uint64_t _volumeChangeGeneration = 0;
    float _changeVolumeProgress = 0.0f;
    bool _handedOut = false;
    std::uint64_t _use = 0;
    bool _authoredRead = false;
    float _authoredSpatialBlend = 0.0f;
    Engine::AudioMixerGroup* _authoredGroup = nullptr;
};

// A controller for one use: null once that use has ended (released, or handed out again).
class AudioControllerRef {
public:
    AudioControllerRef() = default;
    AudioControllerRef(AudioController* controller)
        : _controller(controller), _use(controller ? controller->UseId() : 0) {}

    AudioController* Get() const {
        AudioController* c = _controller.Get();
        return c && c->HandedOut() && c->UseId() == _use ? c : nullptr;
    }
    AudioController* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { _controller.Reset(); }

private:
    Engine::WeakRef<AudioController> _controller;
    std::uint64_t _use = 0;
};

}  // namespace Game::AudioSystem::Core
