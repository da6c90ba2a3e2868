#pragma once
// The save manager's messages, unchanged, at the engine log's three levels.
#include <string>
#include <string_view>

namespace Game::SaveSystem::Core {

class SMLogger {
public:
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    // A type's name with its article for messages about stored values: "an array", "a string".
    static std::string WithArticle(std::string_view typeName);
};

}  // namespace Game::SaveSystem::Core
