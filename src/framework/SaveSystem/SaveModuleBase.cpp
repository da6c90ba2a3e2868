#include "framework/SaveSystem/SaveModuleBase.h"

ENGINE_TYPE(Game::SaveSystem::Core::SaveModuleBase, "Game.SaveSystem.Core.SaveModuleBase", Engine::Object);
