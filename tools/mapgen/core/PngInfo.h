#pragma once
// Size of a PNG file, and its pixels when asked.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace MapGen {

struct PngInfo {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // filled by Load only

    static std::optional<PngInfo> Read(const std::filesystem::path& path);
    static std::optional<PngInfo> Load(const std::filesystem::path& path);
    // RGBA rows, top first; creates the folder. False when the file cannot be written.
    static bool Write(const std::filesystem::path& path, int width, int height, const std::vector<std::uint8_t>& rgba);
};

}  // namespace MapGen
