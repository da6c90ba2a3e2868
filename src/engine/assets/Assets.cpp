/*
 * Turns resource paths into files, text, JSON and typed objects below one root folder. LoadObject
 * looks in the cache first, then goes through LoadJson, ReadText and Resolve to the file, and
 * Instantiate hands the parsed value to the type registry under its "$type". Root and cache share
 * one state, built on first use; SetRoot empties the cache because its objects came from the old
 * folder. Nothing here takes a lock, so threads that load at the same time need a guard of their
 * own.
 */
#include "engine/assets/Assets.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

namespace Engine {
namespace {
struct AssetState {
    std::filesystem::path root;
    // The transparent comparison lets find take a string_view without building a string for it.
    std::map<std::string, std::shared_ptr<Object>, std::less<>> cache;
};
// An installed copy keeps its assets beside the binary: <bin>/../share/orbconquest/assets
// (cmake --install) or <bin>/assets (a copied folder).
std::optional<std::filesystem::path> BesideExecutable() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::nullopt;
    const auto bin = exe.parent_path();
    for (const auto& candidate : {bin / "assets", bin / ".." / "share" / "orbconquest" / "assets"})
        if (std::filesystem::is_regular_file(candidate / "Scenes" / "BuildIndex.json", ec))
            return std::filesystem::weakly_canonical(candidate, ec);
    return std::nullopt;
}

AssetState& State() {
    static AssetState s = [] {
        AssetState a;
        // An ORB_ASSETS that is set but empty counts as not set.
        if (const char* env = std::getenv("ORB_ASSETS"); env && *env) a.root = env;
        else if (auto beside = BesideExecutable()) a.root = *beside;
#ifdef ORB_SOURCE_ASSETS
        else a.root = ORB_SOURCE_ASSETS;
#else
        else a.root = "assets";
#endif
        return a;
    }();
    return s;
}
}  // namespace

void Assets::SetRoot(std::filesystem::path root) {
    State().root = std::move(root);
    State().cache.clear();
}

const std::filesystem::path& Assets::Root() { return State().root; }

std::optional<std::filesystem::path> Assets::Resolve(std::string_view resourcePath) {
    // Resource paths never leave the assets folder.
    std::filesystem::path rel(resourcePath);
    for (const auto& part : rel)
        if (part == "..") return std::nullopt;
    // Joining an absolute path to the root would drop the root and give the absolute path alone.
    if (rel.is_absolute()) return std::nullopt;
    std::filesystem::path p = Root() / rel;
    std::error_code ec;
    if (std::filesystem::is_regular_file(p, ec)) return p;
    std::filesystem::path j = p;
    // Appended, not swapped in for an extension: "Maps/v1.2" becomes "Maps/v1.2.json", where a
    // replacement would look for "Maps/v1.json".
    j += ".json";
    if (std::filesystem::is_regular_file(j, ec)) return j;
    return std::nullopt;
}

std::optional<std::string> Assets::ReadText(std::string_view resourcePath) {
    auto p = Resolve(resourcePath);
    if (!p) return std::nullopt;
    std::ifstream in(*p, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::optional<std::vector<unsigned char>> Assets::ReadBytes(std::string_view resourcePath) {
    auto text = ReadText(resourcePath);
    if (!text) return std::nullopt;
    return std::vector<unsigned char>(text->begin(), text->end());
}

std::optional<Json> Assets::LoadJson(std::string_view resourcePath) {
    auto text = ReadText(resourcePath);
    if (!text) {
        Log::Error("Asset {} not found", resourcePath);
        return std::nullopt;
    }
    // With exceptions turned off, a syntax error comes back as a discarded value, tested next.
    Json j = Json::parse(*text, nullptr, false);
    if (j.is_discarded()) {
        Log::Error("Asset {} is not valid JSON", resourcePath);
        return std::nullopt;
    }
    return j;
}

std::vector<std::string> Assets::List(std::string_view folder, std::string_view ext) {
    std::vector<std::string> out;
    std::filesystem::path rel(folder);
    for (const auto& part : rel)
        if (part == "..") return out;
    std::error_code ec;
    std::filesystem::path dir = Root() / rel;
    if (!std::filesystem::is_directory(dir, ec)) return out;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
        if (!e.is_regular_file()) continue;
        std::string name = e.path().filename().string();
        if (!ext.empty()) {
            if (e.path().extension() != ext) continue;
            // Without its extension the name can go straight back into Load: Armies.json in
            // Balance is listed as "Balance/Armies".
            name = e.path().stem().string();
        }
        out.push_back((rel / name).generic_string());
    }
    // The directory iterator promises no order; sorting gives LoadAll the same sequence on every
    // machine.
    std::sort(out.begin(), out.end());
    return out;
}

std::unique_ptr<Object> Assets::Instantiate(const Json& typed) {
    if (!typed.is_object() || !typed.contains("$type") || !typed["$type"].is_string()) {
        Log::Error("Typed value without \"$type\"");
        return nullptr;
    }
    return TypeRegistry::Instance().Create(typed["$type"].get<std::string>(), typed);
}

std::shared_ptr<Object> Assets::LoadObject(std::string_view resourcePath, bool quietTypeMismatch) {
    AssetState& s = State();
    if (auto it = s.cache.find(resourcePath); it != s.cache.end()) return it->second;
    auto json = LoadJson(resourcePath);
    if (!json) return nullptr;
    // For folder scans, where plain JSON files may lie among the typed ones and are passed over
    // without a log line. A file that does not parse has already been logged by LoadJson.
    if (quietTypeMismatch && (!json->is_object() || !json->contains("$type"))) return nullptr;
    std::shared_ptr<Object> obj = Instantiate(*json);
    // Only successes are kept, so a failed path is read again at the next call.
    if (obj) s.cache.emplace(std::string(resourcePath), obj);
    return obj;
}

void Assets::ClearCache() { State().cache.clear(); }

}  // namespace Engine
