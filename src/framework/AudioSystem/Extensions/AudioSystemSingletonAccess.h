#pragma once
// The global way to the scene's audio system. The module registers its system when the
// system's object wakes; before that, Instance() takes the first audio system of the scene
// and keeps it. Null when the scene has none. The system belongs to its scene: once it is
// destroyed, Instance() looks again.
#include "engine/scene/WeakRef.h"
#include "framework/AudioSystem/Core/AudioSystemModule.h"

namespace Game::AudioSystem::Core {
class AudioSystemBase;
}

namespace Game::AudioSystem::Extensions {

class AudioSystemSingletonAccess : public Core::AudioSystemModule {
public:
    static Core::AudioSystemBase* Instance();

    void OnAwake(Core::AudioSystemBase& system) override;

private:
    static Engine::WeakRef<Core::AudioSystemBase> _instance;
};

}  // namespace Game::AudioSystem::Extensions
