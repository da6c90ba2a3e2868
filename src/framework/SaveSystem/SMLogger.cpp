/*
 * Forwards messages to the engine log and picks the article for a type name.
 */
#include "framework/SaveSystem/SMLogger.h"

#include "engine/core/Log.h"

namespace Game::SaveSystem::Core {

void SMLogger::Log(std::string_view message) { Engine::Log::Message(message); }
void SMLogger::LogWarning(std::string_view message) { Engine::Log::Warning(message); }
void SMLogger::LogError(std::string_view message) { Engine::Log::Error(message); }

std::string SMLogger::WithArticle(std::string_view typeName) {
    // The empty test must come first, since front() needs a character. Only lower-case vowels
    // count; an empty name gives "a ".
    bool vowel = !typeName.empty() && std::string_view("aeiou").find(typeName.front()) != std::string_view::npos;
    return (vowel ? "an " : "a ") + std::string(typeName);
}

}  // namespace Game::SaveSystem::Core
