#pragma once
// Records every log line written while it lives (tests read them back).
#include <string_view>
#include <vector>

#include "engine/core/LogLine.h"

namespace Engine {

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
