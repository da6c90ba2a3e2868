#pragma once
// The engine log: plain lines at three levels. Tests capture lines with LogCapture.
#include <fmt/format.h>

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel { Message, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    using Sink = std::function<void(const LogLine&)>;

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

    // Sinks see every line after the console. Returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    // Console output on stderr; off in tests that only want captured lines.
    static void SetConsole(bool on);
};

// Records every line written while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return _lines; }
    bool Contains(std::string_view fragment) const;
    bool Contains(LogLevel level, std::string_view fragment) const;
    int Count(LogLevel level) const;
    // Index of the first line holding the fragment, or -1.
    int IndexOf(std::string_view fragment) const;
    void Clear() { _lines.clear(); }

private:
    std::vector<LogLine> _lines;
    int _sink;
};

}  // namespace Engine
