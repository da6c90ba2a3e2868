/*
 * Registers the abstract storage base with Engine::Object as its parent.
 */
#include "framework/SaveSystem/SaveModuleBase.h"

#include "engine/core/TypeReflection.h"

ENGINE_TYPE(Game::SaveSystem::Core::SaveModuleBase, "Game.SaveSystem.Core.SaveModuleBase", Engine::Object);
