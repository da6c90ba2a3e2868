/*
 * Registers the module base, the save module base and the preference-store save module, and passes
 * the last one's loads and saves to Engine::Prefs.
 */
#include "framework/AudioSystem/Core/AudioSystemModule.h"

#include "engine/core/TypeReflection.h"
#include "engine/prefs/Prefs.h"

ENGINE_TYPE(Game::AudioSystem::Core::AudioSystemModule, "Game.AudioSystem.Core.AudioSystemModule", Engine::Component);
ENGINE_TYPE(Game::AudioSystem::Core::SaveModuleBase, "Game.AudioSystem.Core.SaveModuleBase",
            Game::AudioSystem::Core::AudioSystemModule);
ENGINE_TYPE(Game::AudioSystem::Core::PrefstoreSave, "Game.AudioSystem.Core.PrefstoreSave",
            Game::AudioSystem::Core::SaveModuleBase);

namespace Game::AudioSystem::Core {

void PrefstoreSave::SaveFloat(const std::string& key, float value, bool saveImmediately) {
    Engine::Prefs::SetFloat(key, value);
    // With saveImmediately false the value is set in Engine::Prefs without asking for a write;
    // that is left to a later Save, such as through SaveToDisk.
    if (saveImmediately) Engine::Prefs::Save();
}

float PrefstoreSave::LoadFloat(const std::string& key, float defaultValue) { return Engine::Prefs::GetFloat(key, defaultValue); }

void PrefstoreSave::SaveToDisk() { Engine::Prefs::Save(); }

}  // namespace Game::AudioSystem::Core
