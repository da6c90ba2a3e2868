#pragma once
// Named sounds with priorities, cool-downs and pitch variation, played on one source.
// A request is refused for an unknown id, a sound without clips, a sound still in its
// cool-down (`delay` seconds of game time after each start), and a sound of lower priority
// than the one playing (equal or higher priority cuts it).
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Ref.h"

namespace Engine {
class AudioSource;
}

namespace TQ::Gameplay::Audio {

class SoundContainer : public Engine::Component {
public:
    struct Sound {
        std::string id;
        int priority = 0;  // 0..128
        float volume = 1.0f;
        float pitch = 1.0f;
        float pitchRange = 0.0f;  // the pitch varies by up to this either way
        float delay = 0.0f;
        std::vector<Engine::AudioClipPtr> clips;
        float cooldown = 0.0f;  // seconds left before it may start again

        const std::string& ID() const { return id; }
        int Priority() const { return priority; }
        float Volume() const { return volume; }
        const std::vector<Engine::AudioClipPtr>& Clips() const { return clips; }
    };

    // With the sound's volume and a pitch drawn from pitch +- pitchRange.
    void PlaySound(const std::string& id);
    void PlaySound(const std::string& id, float pitch);
    void PlaySound(const std::string& id, float pitch, float volume);
    bool IsPlaying() const;
    void StopSound();
    std::vector<Sound>& Sounds() { return sounds; }
    int LastPriority() const { return lastPriority; }

    void SetSource(Engine::AudioSource* audioSource) { source = audioSource; }
    void SetSounds(std::vector<Sound> list) { sounds = std::move(list); }

    void Update() override;

    static void Reflect(Engine::TypeBuilder<SoundContainer>& t);

private:
    Sound* Check(const std::string& id);
    void StartSound(Sound& sound, float volume, float pitch);

    std::vector<Sound> sounds;
    Engine::Ref<Engine::AudioSource> source;
    int lastPriority = 0;
};

}  // namespace TQ::Gameplay::Audio
