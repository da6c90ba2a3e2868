#pragma once
// Plays a random clip of its list at a random pitch of its range, on its source; on wake
// when autoPlay.
#include <array>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Ref.h"

namespace Engine {
class AudioSource;
}

namespace TQ::Gameplay::Audio {

class SoundEmitter : public Engine::Component {
public:
    // Nothing without clips.
    void Play();

    void SetSource(Engine::AudioSource* audioSource) { source = audioSource; }

    void Awake() override;

    static void Reflect(Engine::TypeBuilder<SoundEmitter>& t);

private:
    Engine::Ref<Engine::AudioSource> source;
    std::array<float, 2> pitchRange{1.0f, 1.0f};  // lowest, highest
    std::vector<Engine::AudioClipPtr> clips;
    bool autoPlay = false;
};

}  // namespace TQ::Gameplay::Audio
