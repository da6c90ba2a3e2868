#pragma once
// Background music built from several looping tracks that play in step, all in channel "Music".
#include <string>
#include <vector>

namespace Game::AudioSystem::Core {
class AudioController;
class AudioCreator;
}  // namespace Game::AudioSystem::Core

namespace Game::AudioSystem::Extensions {

class LayaredAmbientSoundExtension {
public:
    using AudioController = Core::AudioController;
    using AudioCreator = Core::AudioCreator;

    static void HardStopAmbient(AudioCreator& creator);
    static void SoftStopAmbient(AudioCreator& creator);
    // One looping layer per key that has a sound (others are skipped); the music playing
    // before stops once, just before the first layer is filed (fading out when soft), and each
    // layer then fades in from 0 to its own volume when soft.
    static std::vector<AudioController*> StartLayaredAmbient(AudioCreator& creator, const std::vector<std::string>& keys,
                                                             bool softChangeFromPrevious);
    // A new layer in step with the first one: the same fraction of its own clip, and a fade-in
    // that starts at the first layer's fade progress (0 when it is not fading). Null for a key
    // without sound.
    static AudioController* AddLayerToAmbient(AudioCreator& creator, const std::string& key);
    // Leaves "Music" at once, fades out over its change duration and is released.
    static void RemoveLayerFromAmbient(AudioCreator& creator, AudioController* controller);
};

}  // namespace Game::AudioSystem::Extensions
