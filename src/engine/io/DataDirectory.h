#pragma once
// Where the game keeps what it writes: the save file, the preferences, logs of
// services. $XDG_DATA_HOME/orbconquest, else ~/.local/share/orbconquest, unless
// --data-dir (or a test) sets another folder.
#include <filesystem>

namespace Engine {

class DataDirectory {
public:
    // The folder used when nothing was set: from XDG_DATA_HOME or HOME (the
    // working directory when neither is set).
    static std::filesystem::path Default();
    static const std::filesystem::path& Get();
    // Services holding file contents in memory read them again after a change.
    static void Set(std::filesystem::path directory);
    // Counts Set calls, so services notice a change with one comparison.
    static unsigned Generation();
    // Creates the folder when missing; false (with an error log) when that fails.
    static bool Ensure();
    // Writes, syncs and removes a small probe file; false when the folder takes no writes
    // (read-only, full), reported to StorageHealth with the reason.
    static bool CheckWritable();
};

}  // namespace Engine
