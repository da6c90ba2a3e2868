#pragma once
// Where saves and settings live: --data-dir, else $XDG_DATA_HOME/orbconquest (when set and
// absolute), else ~/.local/share/orbconquest. Resolve() creates the folder.
//   DataDirectory::Resolve(override) -> path (empty with an error log when none can be made)
//   DataDirectory::Set(path) / Get(): the folder of this run, for the save and settings stores
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace Engine {

class DataDirectory {
public:
    using EnvLookup = std::function<std::optional<std::string>(const char*)>;

    // The folder by the rule above, without touching the disk.
    static std::filesystem::path Choose(const std::optional<std::string>& override, const EnvLookup& env);
    // Chooses with the process environment and creates the folder.
    static std::filesystem::path Resolve(const std::optional<std::string>& override);

    static void Set(std::filesystem::path path);
    static const std::filesystem::path& Get();
};

}  // namespace Engine
