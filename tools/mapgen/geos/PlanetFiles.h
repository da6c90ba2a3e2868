#pragma once
// Image and text files of the planet: palettes, flags, the attribution.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace MapGen {

class PlanetFiles {
public:
    // RGBA rows, top first.
    static void WritePng(const std::filesystem::path& path, int width, int height, const std::vector<std::uint8_t>& rgba);
    // Flags are FlagHeight pixels high at their own aspect ratio.
    static constexpr int FlagHeight = 96;
    static void RasteriseFlag(const std::filesystem::path& svg, const std::filesystem::path& png);
    // The flag of the placeholder country: plain grey.
    static void WritePlainFlag(const std::filesystem::path& png);
    static void WriteAttribution(const std::filesystem::path& path, const std::filesystem::path& inputs);
};

}  // namespace MapGen
