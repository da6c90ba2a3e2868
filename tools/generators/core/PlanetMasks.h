#pragma once
// Paints the generators' masks in the planet's texture space (the border meshes' first
// texture coordinates): fixed fractal noise on the sphere, limited to coastal regions
// where a type belongs by the sea, and the grey power map. Black marks, white is "absent".
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "GeneratorConfig.h"
#include "world/Planet/PlanetSystem.h"

namespace Generators {

struct GreyImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;  // row 0 is v = 0 (the north pole)

    GreyImage(int w, int h, std::uint8_t fill) : width(w), height(h), pixels(size_t(w) * size_t(h), fill) {}
    std::uint8_t& At(int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    bool WritePng(const std::filesystem::path& path) const;
};

class PlanetMasks {
public:
    // Regions with an outline vertex that no other region shares: they meet the sea.
    static std::set<std::string> CoastalRegions(const TQ::Gameplay::Planet::PlanetSystem& planet);
    // 255 where a level-0 border mesh of one of the regions covers the pixel, else 0.
    static GreyImage Footprint(const TQ::Gameplay::Planet::PlanetSystem& planet, const std::set<std::string>& keys,
                               int width, int height);
    // Fractal noise of the sphere point that the texture coordinate (u, v) maps to.
    static float Noise(float u, float v, float frequency, float offset);
    static GreyImage Mask(const MaskSpec& mask, const GreyImage* coast, int width, int height);
    static GreyImage PowerMap(const GeneratorConfig& config);
    // Every mask of the settings and the power map, as PNG files in folder.
    static void WriteAll(const TQ::Gameplay::Planet::PlanetSystem& planet, const GeneratorConfig& config,
                         const std::filesystem::path& folder);
};

}  // namespace Generators
