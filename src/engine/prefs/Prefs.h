#pragma once
// The preference store: small int, float and string values by key, in one JSON
// file ("prefs.json") in the data directory. Reads come from memory; changes are
// written by Save, which writes only when something changed since the last write.
#include <filesystem>
#include <string>
#include <string_view>

namespace Engine {

class Prefs {
public:
    static constexpr std::string_view FileName = "prefs.json";

    static std::filesystem::path FilePath();
    static void SetDataDirectory(std::filesystem::path directory);

    // A key holding another type gives the default (with an error log).
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static bool HasKey(std::string_view key);

    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes the file when something changed; a failed write is logged and tried
    // again by the next Save.
    static void Save();
    // Forgets what is in memory; the next call reads the file again.
    static void Reload();
};

// The installation's own records (consent choices, accepted terms, attribution records, the
// first-launch marker...) in "platform.json" beside the preferences. The same value types as
// Prefs, but Prefs::DeleteAll (a save reset) leaves them alone, and every change is written
// at once.
class PlatformStore {
public:
    static constexpr std::string_view FileName = "platform.json";

    static std::filesystem::path FilePath();

    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static bool HasKey(std::string_view key);

    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static void DeleteKey(std::string_view key);

    // Writes what a failed earlier write left behind.
    static void Save();
    static void Reload();
};

}  // namespace Engine
