#pragma once
// Plays one keyed sound effect when a button or animation event calls PlaySFX.
#include <string>

#include "engine/scene/Ref.h"

namespace Game::AudioSystem::Core {
class AudioSystemBase;
}

class SFXPlayer : public Engine::Component {
public:
    void PlaySFX();

    static void Reflect(Engine::TypeBuilder<SFXPlayer>& t);

private:
    Engine::Ref<Game::AudioSystem::Core::AudioSystemBase> _audioSystemBase;
    std::string _sfxKey;
};
