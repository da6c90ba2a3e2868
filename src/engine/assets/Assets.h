#pragma once
// Built-in data under assets/, addressed by resource path without extension
// ("Balance/Armies" is assets/Balance/Armies.json). Typed assets are JSON objects
// whose "$type" names a registered class; the other members are its fields.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/TypeRegistry.h"

namespace Engine {

class Assets {
public:
    // Root: SetRoot, else $ORB_ASSETS, else beside the executable (<bin>/assets or
    // <bin>/../share/orbconquest/assets, as cmake --install lays it out), else the source
    // tree's assets folder the build was made from.
    static void SetRoot(std::filesystem::path root);
    static const std::filesystem::path& Root();

    // The file for a resource path: the path itself if it exists, else with ".json".
    static std::optional<std::filesystem::path> Resolve(std::string_view resourcePath);
    static bool Exists(std::string_view resourcePath) { return Resolve(resourcePath).has_value(); }
    static std::optional<std::string> ReadText(std::string_view resourcePath);
    static std::optional<std::vector<unsigned char>> ReadBytes(std::string_view resourcePath);
    // Parsed JSON; nullopt (with an error log) when missing or malformed.
    static std::optional<Json> LoadJson(std::string_view resourcePath);
    // Resource paths of the files directly in a folder, sorted; ext like ".json" or "" for all.
    static std::vector<std::string> List(std::string_view folder, std::string_view ext = ".json");

    // A typed asset, created once and cached by path. Null when missing, malformed or not a T.
    template <class T>
    static std::shared_ptr<T> Load(std::string_view resourcePath) {
        return std::dynamic_pointer_cast<T>(LoadObject(resourcePath));
    }
    // Every typed asset in a folder that is a T, in sorted path order.
    template <class T>
    static std::vector<std::shared_ptr<T>> LoadAll(std::string_view folder) {
        std::vector<std::shared_ptr<T>> out;
        for (const auto& path : List(folder))
            if (auto t = std::dynamic_pointer_cast<T>(LoadObject(path, true))) out.push_back(std::move(t));
        return out;
    }
    static std::shared_ptr<Object> LoadObject(std::string_view resourcePath, bool quietTypeMismatch = false);
    // Creates an object from a typed JSON value ({"$type": ..., fields...}).
    static std::unique_ptr<Object> Instantiate(const Json& typed);
    // Drops the cache (tests, reloads).
    static void ClearCache();
};

}  // namespace Engine
