#pragma once
// The key-value save file: typed values by key in one JSON file of the data
// directory ("save.json" unless told otherwise), plus an in-memory cached copy of
// a file that callers read and write without touching the disk until they store
// it. Writes to disk are atomic and keep the previous file as the backup; a
// damaged file is set aside and the backup or an empty file used instead.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/savefile/SaveValue.h"

namespace Engine {

// Which copy of a file a call addresses.
struct SaveFileSettings {
    enum class Location { File, Cache };
    std::string path = "save.json";
    Location location = Location::File;

    static SaveFileSettings CacheOf(std::string path = "save.json") { return {std::move(path), Location::Cache}; }
};

// A write that did not reach the disk; what was on disk before is still there.
class SaveFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SaveFile {
public:
    static constexpr std::string_view DefaultFileName = "save.json";
    using Entries = std::vector<std::pair<std::string, SaveValue>>;

    static void SetDataDirectory(std::filesystem::path directory);
    // The file's place in the data directory; a name with a folder part is refused.
    static std::filesystem::path FullPath(std::string_view fileName);

    // Reads the file from disk into the cached copy, replacing it (a missing file with a
    // backup reads the backup); with neither on disk an existing cached copy stays, else
    // an empty one is made.
    static void CacheFile(std::string_view fileName = DefaultFileName);
    static bool IsCached(std::string_view fileName = DefaultFileName);

    static bool KeyExists(std::string_view key, const SaveFileSettings& settings = {});
    // Nullopt when the key is not there.
    static std::optional<SaveValue> Load(std::string_view key, const SaveFileSettings& settings = {});
    static std::vector<std::string> Keys(const SaveFileSettings& settings = {});

    // Into the cached copy, or into the file on disk (one atomic write; none when the file
    // already holds every value as given).
    static void Save(std::string_view key, const SaveValue& value, const SaveFileSettings& settings = {});
    // Several values in one write; a later entry of a key wins.
    static void Save(const Entries& values, const SaveFileSettings& settings = {});
    // Writes the cached copy to its file, unless the file holds the same already.
    static void StoreCachedFile(std::string_view fileName = DefaultFileName);

    static void DeleteKey(std::string_view key, const SaveFileSettings& settings = {});
    // Drops the cached copy, or deletes the file on disk together with its backup.
    static void DeleteFile(const SaveFileSettings& settings = {});

    // Makes the backup a copy of the current file (when that is good).
    static bool CreateBackup(std::string_view fileName = DefaultFileName);
    // Puts the backup in place of the current file, which is set aside, not deleted;
    // a cached copy of the file is read again.
    static bool RestoreBackup(std::string_view fileName = DefaultFileName);

    // Drops everything held in memory; the next call reads the disk again.
    static void Reset();
};

}  // namespace Engine
