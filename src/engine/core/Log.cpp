/*
 * Sends each log line to stderr and then to the registered sinks, all kept in one shared state
 * behind a mutex. Write prints under the lock but calls the sinks from a copy once the lock is
 * released, so a sink may add or remove sinks without deadlock. LogCapture is such a sink for its
 * own lifetime, from constructor to destructor.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <map>
#include <mutex>

#include "engine/core/LogCapture.h"
#include "engine/core/LogOutput.h"

namespace Engine {
namespace {
struct LogState {
    std::mutex mutex;
    std::map<int, LogOutput::Sink> sinks;
    int nextId = 1;
    bool console = true;
};
// Built on first use, so code that logs during static initialisation finds it ready in any link
// order.
LogState& State() {
    static LogState state;
    return state;
}
const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning: return "[warning] ";
        case LogLevel::Error: return "[error] ";
        default: return "";
    }
}
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    std::map<int, LogOutput::Sink> sinks;
    {
        std::lock_guard lock(s.mutex);
        if (s.console) {
            // A string_view need not end in a null, so its length is passed as the precision.
            std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
        }
        sinks = s.sinks;
    }
    LogLine line{level, std::string(text)};
    for (auto& [id, sink] : sinks) sink(line);
}

int LogOutput::AddSink(Sink sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Ids are not reused, and the map is ordered by id, so sinks run in the order they were added.
    int id = s.nextId++;
    s.sinks[id] = std::move(sink);
    return id;
}

void LogOutput::RemoveSink(int id) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.erase(id);
}

void LogOutput::SetConsole(bool on) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.console = on;
}

LogCapture::LogCapture() {
    // The sink holds this object's address, which is why the class cannot be copied.
    _sink = LogOutput::AddSink([this](const LogLine& line) { _lines.push_back(line); });
}

LogCapture::~LogCapture() { LogOutput::RemoveSink(_sink); }

bool LogCapture::Contains(std::string_view fragment) const { return IndexOf(fragment) >= 0; }

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    for (const auto& l : _lines)
        if (l.level == level && l.text.find(fragment) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (const auto& l : _lines) n += l.level == level;
    return n;
}

// An empty fragment matches the first line, if there is one.
int LogCapture::IndexOf(std::string_view fragment) const {
    for (size_t i = 0; i < _lines.size(); ++i)
        if (_lines[i].text.find(fragment) != std::string::npos) return static_cast<int>(i);
    return -1;
}

}  // namespace Engine
