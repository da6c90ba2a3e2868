#include "framework/SaveSystem/SMLogger.h"

#include "engine/core/Log.h"

namespace Game::SaveSystem::Core {

void SMLogger::Log(std::string_view message) { Engine::Log::Message(message); }
void SMLogger::LogWarning(std::string_view message) { Engine::Log::Warning(message); }
void SMLogger::LogError(std::string_view message) { Engine::Log::Error(message); }

}  // namespace Game::SaveSystem::Core
