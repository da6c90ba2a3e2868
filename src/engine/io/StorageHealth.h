#pragma once
// Counts the writes of the data directory that did not reach the disk (a read-only or full
// file system, a folder that cannot be written), so the game can tell the player once and a
// --frames run can end with a failing exit code. Every durable write goes through
// AtomicFile::Write, which reports here; the start-up check of the folder does too.
#include <string>
#include <string_view>

namespace Engine {

class StorageHealth {
public:
    // Logs the failure as an error and counts it.
    static void ReportFailure(std::string_view what);
    // Failures since the start of the process (or the last Reset).
    static unsigned Failures();
    // What the last failure said; empty when there was none.
    static const std::string& LastFailure();
    static void Reset();
};

}  // namespace Engine
