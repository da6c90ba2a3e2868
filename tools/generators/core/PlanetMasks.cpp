/*
 * Computes grey images for the generators and saves them as PNG files. WriteAll first finds the
 * coastal regions and rasterizes their meshes into one footprint, then paints each mask from
 * sphere noise, using the footprint to keep coastal types by the sea. The power map comes from the
 * same noise but keeps its shades instead of a threshold. All images share the size from the
 * settings, which lets the footprint be read pixel for pixel.
 */
#include "PlanetMasks.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <stdexcept>
#include <tuple>

#include "framework/Noise/Perlin.h"
#include "world/Generation/MaskSampling.h"
#include "world/Services/PlanetPresentationServices.h"

namespace Generators {

using namespace TQ::Gameplay::Planet;

// One byte per pixel with no padding, so the row stride equals the width. The folder must already
// exist.
bool GreyImage::WritePng(const std::filesystem::path& path) const {
    return stbi_write_png(path.string().c_str(), width, height, 1, pixels.data(), width) != 0;
}

// Each outline point maps to the set of regions using it, so a point repeated within one region
// still counts once. Points match only on exactly equal coordinates; neighbours whose shared
// border differed in the last bit would both appear coastal.
std::set<std::string> PlanetMasks::CoastalRegions(const PlanetSystem& planet) {
    std::map<std::tuple<float, float, float>, std::set<const IRegion*>> owners;
    for (const auto& r : planet.Regions)
        for (const auto& v : r->OutlineVertices()) owners[{v.x, v.y, v.z}].insert(r.get());
    std::set<std::string> coastal;
    for (const auto& [point, regions] : owners)
        if (regions.size() == 1) coastal.insert((*regions.begin())->Key());
    return coastal;
}

GreyImage PlanetMasks::Footprint(const PlanetSystem& planet, const std::set<std::string>& keys, int width, int height) {
    GreyImage image(width, height, 0);
    // Columns wrap around the globe while rows beyond the poles are dropped. At width 1024, x = -1
    // marks column 1023 and x = 1024 marks column 0.
    auto mark = [&](int x, int y) {
        if (y < 0 || y >= height) return;
        image.At(((x % width) + width) % width, y) = 255;
    };
    for (auto* border : planet.CountryBorders) {
        if (!keys.count(border->Key())) continue;
        const Engine::Mesh* mesh = MaskSampling::LevelMesh(*border, 0);
        if (!mesh) continue;
        const auto& uv = mesh->UV();
        // The pixels the generators read, so even a region smaller than a pixel shows.
        for (const auto& t : uv) mark(int(t.x * float(width)), int(t.y * float(height)));
        const auto& idx = mesh->Indices();
        for (size_t i = 0; i + 2 < idx.size(); i += 3) {
            glm::vec2 a = uv[idx[i]] * glm::vec2(width, height), b = uv[idx[i + 1]] * glm::vec2(width, height),
                      c = uv[idx[i + 2]] * glm::vec2(width, height);
            // Twice the signed area. Dividing by it below cancels the sign, so triangles of either
            // winding are filled. Degenerate ones are skipped to avoid a division by almost zero;
            // their corners are already marked.
            float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
            if (std::abs(area) < 1e-9f) continue;
            int x0 = int(std::floor(std::min({a.x, b.x, c.x}))), x1 = int(std::ceil(std::max({a.x, b.x, c.x})));
            int y0 = int(std::floor(std::min({a.y, b.y, c.y}))), y1 = int(std::ceil(std::max({a.y, b.y, c.y})));
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) {
                    // Tests the pixel's centre with barycentric weights. For corners (0,0), (4,0),
                    // (0,4) the area is 16, and pixel (0,0) gets w0 = 0.75 and w1 = 0.125. The
                    // third weight is the remaining 0.125, so the pixel is inside.
                    glm::vec2 p(float(x) + 0.5f, float(y) + 0.5f);
                    float w0 = ((b.x - p.x) * (c.y - p.y) - (b.y - p.y) * (c.x - p.x)) / area;
                    float w1 = ((c.x - p.x) * (a.y - p.y) - (c.y - p.y) * (a.x - p.x)) / area;
                    if (w0 >= 0.0f && w1 >= 0.0f && w0 + w1 <= 1.0f) mark(x, y);
                }
        }
    }
    return image;
}

// At u = 0 and u = 1 the angle phi is -pi and pi, which is the same point, and at v = 0 every u
// gives the pole. The point (0.5, 0.5) maps to (0, 0, 1).
float PlanetMasks::Noise(float u, float v, float frequency, float offset) {
    constexpr float pi = std::numbers::pi_v<float>;
    // The inverse of the planet's texture mapping, so the noise has no seam at u = 0.
    float phi = (2.0f * u - 1.0f) * pi, theta = v * pi;
    glm::vec3 n(std::sin(theta) * std::sin(phi), std::cos(theta), std::sin(theta) * std::cos(phi));
    return Perlin::Fbm(n * frequency + glm::vec3(offset, 0.37f * offset, 0.71f * offset), 4);
}

// The coast image must have the same size as the mask. A coastal mask without one stays entirely
// white.
GreyImage PlanetMasks::Mask(const MaskSpec& mask, const GreyImage* coast, int width, int height) {
    GreyImage image(width, height, 255);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (mask.coastal && (!coast || coast->pixels[size_t(y) * size_t(width) + size_t(x)] == 0)) continue;
            float u = (float(x) + 0.5f) / float(width), v = (float(y) + 0.5f) / float(height);
            if (Noise(u, v, mask.frequency, mask.offset) > mask.threshold) image.At(x, y) = 0;
        }
    return image;
}

GreyImage PlanetMasks::PowerMap(const GeneratorConfig& c) {
    GreyImage image(c.width, c.height, 255);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            float u = (float(x) + 0.5f) / float(c.width), v = (float(y) + 0.5f) / float(c.height);
            // Higher noise darkens the pixel. With the default settings, noise 0 gives 0.975 x
            // 255, rounded to 249, and noise 1 gives 245.
            float grey = c.powerGrey - c.powerGreySpread * Noise(u, v, c.powerFrequency, c.powerOffset);
            // Never white: every region keeps some power.
            image.At(x, y) = std::uint8_t(std::clamp(std::lround(grey * 255.0f), 0L, 254L));
        }
    return image;
}

void PlanetMasks::WriteAll(const PlanetSystem& planet, const GeneratorConfig& config, const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    GreyImage coast = Footprint(planet, CoastalRegions(planet), config.width, config.height);
    std::set<std::string> written;
    // The first image under a name wins. Army masks come first, so an army's noise settings decide
    // a file it shares with a building.
    auto write = [&](const std::string& file, const GreyImage& image) {
        if (!written.insert(file).second) return;  // masks shared by an army and its factory
        if (!image.WritePng(folder / (file + ".png"))) throw std::runtime_error("Could not write mask " + file);
    };
    for (const auto* list : {&config.armies, &config.buildings})
        for (const auto& mask : *list) write(mask.file, Mask(mask, &coast, config.width, config.height));
    write(config.powerMap, PowerMap(config));
}

}  // namespace Generators
