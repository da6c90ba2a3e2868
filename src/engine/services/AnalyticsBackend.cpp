/*
 * Queues analytics events as JSON lines in memory and appends them to a file once collection is
 * on. Record fills the queue, and Flush is the one place that writes, reached from Record,
 * SetCollection, Update and the destructor. Flush removes a line only after a complete write, so
 * when the file cannot be opened the lines stay for a later call.
 */
#include "engine/services/AnalyticsBackend.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

#include "engine/core/Log.h"

namespace Engine {

AnalyticsBackend::AnalyticsBackend(std::filesystem::path dataDirectory) : _folder(std::move(dataDirectory) / FolderName) {}

// Events still waiting for an answer are not written here, as Flush needs the On state.
AnalyticsBackend::~AnalyticsBackend() { Flush(); }

void AnalyticsBackend::Record(const std::string& service, const std::string& kind, const std::string& name,
                              const nlohmann::ordered_json& parameters, bool sendNow) {
    if (_state == Collection::Off) return;
    nlohmann::ordered_json line;
    // The time of the event, not of the later write.
    line["time"] = ToIso8601(Clock::UtcNow());
    line["service"] = service;
    line["kind"] = kind;
    line["name"] = name;
    line["parameters"] = parameters.is_null() ? nlohmann::ordered_json::object() : parameters;
    // Indent -1 keeps the event on one line, and invalid UTF-8 is replaced instead of throwing.
    _buffer.push_back(line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    // While waiting, sendNow has no effect.
    if (_state == Collection::Waiting) {
        while (_buffer.size() > MaxHeld) _buffer.pop_front();
        return;
    }
    if (sendNow) Flush();
}

void AnalyticsBackend::SetCollection(bool on) {
    // Set before Flush, which tests it.
    _state = on ? Collection::On : Collection::Off;
    if (on) Flush();
    else _buffer.clear();
}

void AnalyticsBackend::Update(double now) {
    // The first call starts the interval: at 500 s it sets the next flush for 510 s.
    if (!_clockSeen) {
        _clockSeen = true;
        _lastFlush = now;
    }
    if (now - _lastFlush < FlushSeconds) return;
    // Moved on before the attempt, so a failed write is tried again after a full interval, not
    // every frame.
    _lastFlush = now;
    Flush();
}

void AnalyticsBackend::Rotate() {
    std::error_code ec;
    const auto base = FilePath();
    auto old = [&](int i) { return std::filesystem::path(base.string() + "." + std::to_string(i)); };
    // Goes from the oldest down: .3 is removed, .2 becomes .3, .1 becomes .2, then the current
    // file becomes .1. The other order would overwrite files that are to be kept.
    std::filesystem::remove(old(KeptFiles), ec);
    for (int i = KeptFiles - 1; i >= 1; --i)
        if (std::filesystem::exists(old(i), ec)) std::filesystem::rename(old(i), old(i + 1), ec);
    std::filesystem::rename(base, old(1), ec);
}

void AnalyticsBackend::Flush() {
    if (_state != Collection::On || _buffer.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(_folder, ec);
    ::chmod(_folder.c_str(), 0700);
    while (!_buffer.empty()) {
        const std::string line = _buffer.front() + "\n";
        auto size = std::filesystem::file_size(FilePath(), ec);
        // A missing file sets ec and needs no rotation. An empty file is not rotated either, so a
        // line longer than the limit still gets written.
        if (!ec && size > 0 && size + line.size() > RotateBytes) Rotate();
        int fd = ::open(FilePath().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            Log::Warning("Analytics events could not be written to {}", FilePath().string());
            return;  // kept for the next try
        }
        ::fchmod(fd, 0600);
        // Lines go one at a time, so rotation never splits one.
        bool ok = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
        ::close(fd);
        if (!ok) {
            Log::Warning("Analytics events could not be written to {}", FilePath().string());
            return;
        }
        _buffer.pop_front();
    }
}

}  // namespace Engine
