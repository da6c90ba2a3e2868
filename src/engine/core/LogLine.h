#pragma once
// One line of the engine log and its level.
#include <string>

namespace Engine {

enum class LogLevel { Message, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

}  // namespace Engine
