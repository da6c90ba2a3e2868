/*
 * Keeps one weak, static reference to the audio system, set either by a waking module or by a
 * search on first use.
 */
#include "framework/AudioSystem/Extensions/AudioSystemSingletonAccess.h"

#include "engine/core/TypeReflection.h"
#include "engine/scene/Runtime.h"
#include "framework/AudioSystem/Core/AudioSystemBase.h"

ENGINE_TYPE(Game::AudioSystem::Extensions::AudioSystemSingletonAccess, "Game.AudioSystem.Extensions.AudioSystemSingletonAccess",
            Game::AudioSystem::Core::AudioSystemModule);

namespace Game::AudioSystem::Extensions {

Engine::WeakRef<Core::AudioSystemBase> AudioSystemSingletonAccess::_instance;

Core::AudioSystemBase* AudioSystemSingletonAccess::Instance() {
    if (auto* known = _instance.Get()) return known;
    // Without a current runtime nothing is stored, so the next call tries again.
    Engine::Runtime* runtime = Engine::Runtime::Current();
    if (!runtime) return nullptr;
    auto* found = runtime->FindObjectOfType<Core::AudioSystemBase>();
    _instance = found;
    return found;
}

// The last system to wake wins, replacing one found by an earlier search.
void AudioSystemSingletonAccess::OnAwake(Core::AudioSystemBase& system) { _instance = &system; }

}  // namespace Game::AudioSystem::Extensions
