#pragma once
// The engine log: plain lines at three levels. Where they go is LogOutput's
// (engine/core/LogOutput.h); tests capture them with LogCapture (engine/core/LogCapture.h).
#include <fmt/core.h>

#include <string_view>

#include "engine/core/LogLine.h"

namespace Engine {

class Log {
public:
    static void Write(LogLevel level, std::string_view text);
    static void Message(std::string_view text) { Write(LogLevel::Message, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }

    template <class... Args>
    static void Message(fmt::format_string<Args...> f, Args&&... args) { Message(fmt::format(f, std::forward<Args>(args)...)); }
    template <class... Args>
    static void Warning(fmt::format_string<Args...> f, Args&&... args) { Warning(fmt::format(f, std::forward<Args>(args)...)); }
    template <class... Args>
    static void Error(fmt::format_string<Args...> f, Args&&... args) { Error(fmt::format(f, std::forward<Args>(args)...)); }
};

}  // namespace Engine
