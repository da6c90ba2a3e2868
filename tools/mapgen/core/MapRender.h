#pragma once
// A picture of a generated planet drawn from its files: the region meshes in their
// country colours on an equirectangular map, region borders on top.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace MapGen {

class MapRender {
public:
    static constexpr int Width = 2048, Height = 1024;
    // RGBA pixels of the planet under assets (detail level 1 meshes).
    static std::vector<std::uint8_t> Render(const std::filesystem::path& assets, const std::string& planet = "Earth");
    static void RenderFile(const std::filesystem::path& assets, const std::filesystem::path& png);
};

}  // namespace MapGen
