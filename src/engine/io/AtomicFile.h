#pragma once
// Files that survive a crash at any moment. A write goes to a temporary file in
// the same folder, is synced, and renamed over the old file; the old file stays
// beside it as the backup generation ("save.json.bak"). A reader that finds a
// damaged file sets it aside under a timestamped name, tries the backup, and
// falls back to defaults, logging each step.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class AtomicFile {
public:
    // Files larger than this are not ours: they are treated as damaged unread.
    static constexpr std::uintmax_t MaxBytes = 64u * 1024u * 1024u;

    enum class ReadStatus { Ok, Missing, Failed, TooLarge };
    struct ReadResult {
        ReadStatus status = ReadStatus::Missing;
        std::string bytes;
        std::string error;  // why it failed
    };

    // Where a loaded file came from.
    enum class Source { Missing, File, Backup, Defaults };

    // Returns an empty string when the bytes are good, else what is wrong with them.
    using Parser = std::function<std::string(std::string_view bytes)>;

    static std::filesystem::path BackupPath(const std::filesystem::path& file);

    static ReadResult Read(const std::filesystem::path& file, std::uintmax_t maxBytes = MaxBytes);

    // Replaces the file's contents with `bytes`, keeping the previous file as the
    // backup when `keepBackup` (and it is a regular file). Throws std::runtime_error when
    // the new contents could not be made durable (reported to StorageHealth too); the
    // file on disk is then the old one.
    static void Write(const std::filesystem::path& file, std::string_view bytes, bool keepBackup = true);

    // Loads `file` through `parse`. Missing file and backup: Source::Missing, nothing
    // logged. A damaged file (unparsable, too large, not a regular file such as a FIFO or
    // a folder) is set aside; then the backup is tried (also when the file is missing) and
    // copied into place when good; else Source::Defaults. `what` names the file's role in
    // the log lines.
    static Source Load(const std::filesystem::path& file, std::string_view what, const Parser& parse);

    // Renames the file to "<name>.<reason>-<UTC time>" beside it; the new path, or
    // nullopt (logged) when that failed. With `keep` the file also stays in place.
    static std::optional<std::filesystem::path> SetAside(const std::filesystem::path& file, std::string_view reason,
                                                         bool keep = false);

    // Removes the backup, then the file; a missing file is no failure.
    static void Remove(const std::filesystem::path& file);

    static void SyncDirectory(const std::filesystem::path& directory);

private:
    static void WriteReplacing(const std::filesystem::path& file, std::string_view bytes, bool keepBackup);
};

}  // namespace Engine
