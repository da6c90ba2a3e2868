#pragma once
// The local back-end of the analytics services: events become JSON lines (time, service,
// kind, name, parameters) appended to "analytics/events.jsonl" in the data directory, mode
// 0600. Lines are buffered and written when asked (send now), every 10 s and at quit; the
// file is rotated at 1 MiB, keeping three old files (events.jsonl.1 newest .. .3).
// Nothing is written before the player's answer: events wait in memory (at most 500, the
// oldest dropped first), are written after a yes and dropped after a no, as is every later
// event then.
#include <deque>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Clock.h"

namespace Engine {

class AnalyticsBackend {
public:
    static constexpr std::size_t RotateBytes = 1u << 20;
    static constexpr int KeptFiles = 3;
    static constexpr std::size_t MaxHeld = 500;
    static constexpr double FlushSeconds = 10;
    static constexpr const char* FolderName = "analytics";
    static constexpr const char* FileName = "events.jsonl";

    enum class Collection { Waiting, On, Off };

    // The folder "analytics" under the given data directory.
    explicit AnalyticsBackend(std::filesystem::path dataDirectory);
    ~AnalyticsBackend();

    void Record(const std::string& service, const std::string& kind, const std::string& name,
                const nlohmann::ordered_json& parameters, bool sendNow = false);
    // The player's answer: On writes what waited, Off drops it.
    void SetCollection(bool on);
    Collection State() const { return _state; }
    // Writes the buffer (collection on).
    void Flush();
    // Once a frame with the unscaled time: the buffer goes every 10 s.
    void Update(double now);

    std::size_t Buffered() const { return _buffer.size(); }
    std::filesystem::path FilePath() const { return _folder / FileName; }

private:
    void Rotate();

    std::filesystem::path _folder;
    Collection _state = Collection::Waiting;
    std::deque<std::string> _buffer;
    double _lastFlush = 0;
    bool _clockSeen = false;
};

}  // namespace Engine
