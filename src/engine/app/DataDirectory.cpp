/*
 * Picks the folder for saves from the override and the environment, creates it and holds the path
 * of this run; Resolve only returns its path, so a caller has to pass it to Set before Get gives
 * it.
 */
#include "engine/app/DataDirectory.h"

#include <cstdlib>

#include "engine/core/Log.h"

namespace Engine {
namespace {
std::filesystem::path& Current() {
    static std::filesystem::path p;
    return p;
}
}  // namespace

std::filesystem::path DataDirectory::Choose(const std::optional<std::string>& override, const EnvLookup& env) {
    if (override && !override->empty()) return std::filesystem::path(*override);
    // A relative value is passed over, not resolved against the working directory: "data" here
    // with HOME=/home/u gives /home/u/.local/share/orbconquest.
    if (auto xdg = env("XDG_DATA_HOME"); xdg && !xdg->empty() && std::filesystem::path(*xdg).is_absolute())
        return std::filesystem::path(*xdg) / "orbconquest";
    if (auto home = env("HOME"); home && !home->empty()) return std::filesystem::path(*home) / ".local" / "share" / "orbconquest";
    return {};
}

std::filesystem::path DataDirectory::Resolve(const std::optional<std::string>& override) {
    auto path = Choose(override, [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        if (!v) return std::nullopt;
        return std::string(v);
    });
    if (path.empty()) {
        Log::Error("No data directory: neither --data-dir, XDG_DATA_HOME nor HOME is set");
        return {};
    }
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // A folder that already exists leaves ec clear, so this catches real failures only.
    if (ec) {
        Log::Error("Data directory {} could not be created: {}", path.string(), ec.message());
        return {};
    }
    return path;
}

void DataDirectory::Set(std::filesystem::path path) { Current() = std::move(path); }
const std::filesystem::path& DataDirectory::Get() { return Current(); }

}  // namespace Engine
