/*
 * Draws a planet as a flat RGBA map, with longitude across and latitude down. Render fills a
 * Canvas with a background, paints the LOD1 region meshes in their country's colour and then draws
 * the outlines over them, so the order of the passes decides what stays visible. Project turns
 * planet points into pixel positions, Unwrap keeps the corners of a shape together across the
 * map's left and right edge, and Canvas::Set folds x back into the image. RenderFile writes the
 * result as a PNG.
 */
#include "MapRender.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <stdexcept>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "PngInfo.h"
#include "engine/assets/MeshFile.h"

namespace MapGen {
namespace {

struct Canvas {
    std::vector<std::uint8_t> px = std::vector<std::uint8_t>(std::size_t(MapRender::Width) * MapRender::Height * 4);

    void Set(int x, int y, const std::array<std::uint8_t, 3>& c) {
        // Wraps x round the map, with the second modulo for negative values: -3 becomes Width - 3.
        // Rows do not wrap, so a y outside the image is dropped.
        x = ((x % MapRender::Width) + MapRender::Width) % MapRender::Width;
        if (y < 0 || y >= MapRender::Height) return;
        auto* p = &px[(std::size_t(y) * MapRender::Width + x) * 4];
        p[0] = c[0], p[1] = c[1], p[2] = c[2], p[3] = 255;
    }
    // Pixel centres inside the triangle (edges shared by two triangles drawn once).
    void Triangle(glm::dvec2 a, glm::dvec2 b, glm::dvec2 c, const std::array<std::uint8_t, 3>& col) {
        // x is left unclamped, since Set wraps it and a seam triangle may reach past the edge; y
        // is clamped in the loop to avoid useless rows.
        const int x0 = int(std::floor(std::min({a.x, b.x, c.x}))), x1 = int(std::ceil(std::max({a.x, b.x, c.x})));
        const int y0 = int(std::floor(std::min({a.y, b.y, c.y}))), y1 = int(std::ceil(std::max({a.y, b.y, c.y})));
        auto edge = [](glm::dvec2 p, glm::dvec2 q, glm::dvec2 r) { return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x); };
        const double area = edge(a, b, c);
        // Corners on one line enclose nothing, and the weights below would divide by zero.
        if (area == 0) return;
        for (int y = std::max(y0, 0); y <= std::min(y1, MapRender::Height - 1); ++y)
            for (int x = x0; x <= x1; ++x) {
                const glm::dvec2 p(x + 0.5, y + 0.5);
                // Dividing by the signed area makes all three weights positive inside the triangle
                // whichever way its corners run.
                const double w0 = edge(b, c, p) / area, w1 = edge(c, a, p) / area, w2 = edge(a, b, p) / area;
                if (w0 >= 0 && w1 >= 0 && w2 >= 0) Set(x, y, col);
            }
    }
    void Line(glm::dvec2 a, glm::dvec2 b, const std::array<std::uint8_t, 3>& col) {
        // One step per pixel along the longer axis leaves no gaps; the minimum of 1 avoids
        // dividing by zero when both ends coincide.
        const int steps = std::max(1, int(std::ceil(std::max(std::abs(b.x - a.x), std::abs(b.y - a.y)))));
        for (int i = 0; i <= steps; ++i) {
            const glm::dvec2 p = a + (b - a) * (double(i) / steps);
            Set(int(std::floor(p.x)), int(std::floor(p.y)), col);
        }
    }
};

// Map position of a planet point; x may run past the right edge for seam triangles.
glm::dvec2 Project(const glm::vec3& v) {
    const double lon = std::atan2(double(v.x), double(v.z));
    // Rounding can push the ratio slightly beyond 1 near a pole, where asin would return NaN; the
    // clamp prevents that.
    const double lat = std::asin(std::clamp(double(v.y) / glm::length(glm::dvec3(v)), -1.0, 1.0));
    // Longitude -180 falls on x = 0, longitude 0 on Width / 2 and 180 on Width; the north pole is
    // at y = 0.
    return {(lon / std::numbers::pi + 1) * 0.5 * MapRender::Width, (0.5 - lat / std::numbers::pi) * MapRender::Height};
}

// Moves b by a whole map width when it is more than half a width from a. With a at 0.98 and b at
// 0.01 of the width, b goes to 1.01, so the shape spans 0.03 and not nearly the whole map.
void Unwrap(glm::dvec2& a, glm::dvec2& b) {
    if (b.x - a.x > MapRender::Width / 2) b.x -= MapRender::Width;
    if (a.x - b.x > MapRender::Width / 2) b.x += MapRender::Width;
}

std::array<std::uint8_t, 3> Byte(const nlohmann::json& c, double f = 1) {
    // Colour parts are clamped to 0..1 before scaling, so the cast cannot overflow a byte; 0.5
    // becomes 128.
    auto b = [&](const char* k) { return std::uint8_t(std::lround(std::clamp(c.at(k).get<double>() * f, 0.0, 1.0) * 255)); };
    return {b("r"), b("g"), b("b")};
}

}  // namespace

std::vector<std::uint8_t> MapRender::Render(const std::filesystem::path& assets, const std::string& planet) {
    const auto root = assets / "Planets" / planet;
    std::ifstream in(root / "LOD0" / "CountriesData.json");
    if (!in) throw std::runtime_error("no planet data under " + root.string());
    const auto data = nlohmann::json::parse(in);
    Canvas canvas;
    // Covers the whole canvas, which also sets alpha to 255 everywhere; areas without a mesh keep
    // this colour.
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) canvas.Set(x, y, {28, 52, 84});

    std::vector<std::pair<Engine::MeshData, std::array<std::uint8_t, 3>>> meshes;
    for (const auto& country : data.at("_countries"))
        for (const auto& region : country.at("_countryRegions")) {
            auto mesh = Engine::MeshFile::Read(root / "LOD1" / "Borders" / (region.at("_regionKey").get<std::string>() + ".mesh"));
            // A region whose mesh cannot be read is left out of the fill, but its outline is still
            // drawn.
            if (mesh) meshes.emplace_back(std::move(*mesh), Byte(country.at("_color")));
        }
    for (const auto& [mesh, colour] : meshes)
        for (std::size_t t = 0; t + 2 < mesh.Indices.size(); t += 3) {
            glm::dvec2 a = Project(mesh.Vertices[mesh.Indices[t]]), b = Project(mesh.Vertices[mesh.Indices[t + 1]]),
                       c = Project(mesh.Vertices[mesh.Indices[t + 2]]);
            // Both b and c are moved relative to a, so all three corners end up on the same side
            // of the seam.
            Unwrap(a, b);
            Unwrap(a, c);
            canvas.Triangle(a, b, c, colour);
        }
    // Region outlines, as the game stores them, on top.
    for (const auto& country : data.at("_countries"))
        for (const auto& region : country.at("_countryRegions")) {
            std::vector<glm::dvec2> pts;
            for (const auto& p : region.at("_outlineVertices"))
                pts.push_back(Project(glm::vec3(p.at("x").get<float>(), p.at("y").get<float>(), p.at("z").get<float>())));
            for (std::size_t i = 0; i < pts.size(); ++i) {
                // The modulo joins the last point to the first and closes the outline.
                glm::dvec2 a = pts[i], b = pts[(i + 1) % pts.size()];
                Unwrap(a, b);
                canvas.Line(a, b, {30, 30, 30});
            }
        }
    return canvas.px;
}

void MapRender::RenderFile(const std::filesystem::path& assets, const std::filesystem::path& png) {
    // No planet is passed, so Render's default planet is drawn.
    if (!PngInfo::Write(png, Width, Height, Render(assets))) throw std::runtime_error("cannot write " + png.string());
}

}  // namespace MapGen
