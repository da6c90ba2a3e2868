/*
 * Answers geometric questions about planet meshes by shooting rays from the centre and by counting
 * or joining shared vertices. PickIndex and FindOverlaps first file triangles in a grid of 0.1
 * unit cells, so that a query tests only those near its point, while RayHits scans a whole mesh.
 * FindOverlaps takes its test points from BoundaryEdges. DropSmallIslands splits a mesh into
 * connected parts and rewrites it without the ones it rejects.
 */
#include "MeshQueries.h"

#include <bit>
#include <cmath>
#include <map>
#include <set>
#include <unordered_map>

#include <glm/geometric.hpp>

#include "MapData.h"

namespace MapGen {

namespace {

// Möller-Trumbore from the centre along dir, either face; the hit's distance or -1. A hit
// may lie outside the triangle by eps in barycentric terms.
double CentreRayHit(const glm::dvec3& dir, const glm::dvec3& a, const glm::dvec3& b, const glm::dvec3& c, double eps) {
    // Solves d * dir = a + u * e1 + v * e2 with the ray starting at the origin, hence s = -a
    // below. Taking the absolute value of det accepts both windings; a value near zero means a ray
    // parallel to the triangle or a triangle without area.
    const glm::dvec3 e1 = b - a, e2 = c - a, h = glm::cross(dir, e2);
    const double det = glm::dot(e1, h);
    if (std::abs(det) < 1e-14) return -1;
    const glm::dvec3 s = -a;
    const double u = glm::dot(s, h) / det;
    const glm::dvec3 q = glm::cross(s, e1);
    const double v = glm::dot(dir, q) / det;
    if (u < -eps || v < -eps || u + v > 1 + eps) return -1;
    // This is a length in world units only if dir has length 1, so callers normalise it. A
    // negative value is a triangle on the opposite side of the planet.
    const double d = glm::dot(e2, q) / det;
    return d > 0 ? d : -1;
}

// Picks only look near the surface: a triangle is filed under every cell its box, grown
// by this margin, touches, so the cell of the ray's point at the planet radius holds it.
constexpr double PickCell = 0.1, PickMargin = 0.05;
// The game's ray test (Bullet's triangle callback) takes a hit up to 1e-4 of the
// triangle's size outside each edge, in barycentric terms; picks here do the same.
constexpr double PickSlack = 1e-4;
// Border meshes lie just above the planet (radius 5): their corners at 5.01, the middles of
// their flat triangles a little lower.
constexpr double PickRadius = 5.005;

Key3 PickCellOf(const glm::dvec3& p) {
    // floor keeps -0.05 and 0.05 in different cells (-1 and 0), where truncation would put both in
    // 0. The step through int32 matters because converting a negative double straight to unsigned
    // is undefined.
    auto c = [](double v) { return static_cast<std::uint32_t>(static_cast<std::int32_t>(std::floor(v / PickCell))); };
    return {c(p.x), c(p.y), c(p.z)};
}

}  // namespace

// Files each triangle by its position in _triangles, under as many cells as its grown box covers.
// The triangles are copied as doubles, so the meshes need not outlive the index.
PickIndex::PickIndex(const std::vector<Engine::MeshData>& meshes) {
    for (int m = 0; m < static_cast<int>(meshes.size()); ++m) {
        const auto& mesh = meshes[m];
        for (std::size_t t = 0; t + 2 < mesh.Indices.size(); t += 3) {
            const Triangle tri{glm::dvec3(mesh.Vertices[mesh.Indices[t]]), glm::dvec3(mesh.Vertices[mesh.Indices[t + 1]]),
                               glm::dvec3(mesh.Vertices[mesh.Indices[t + 2]]), m};
            const int id = static_cast<int>(_triangles.size());
            _triangles.push_back(tri);
            const glm::dvec3 lo = glm::min(glm::min(tri.a, tri.b), tri.c) - PickMargin;
            const glm::dvec3 hi = glm::max(glm::max(tri.a, tri.b), tri.c) + PickMargin;
            const Key3 l = PickCellOf(lo), h = PickCellOf(hi);
            // The cells are compared as signed numbers: a box from cell -1 to 0 would start at
            // 4294967295 as unsigned and the loop would never run.
            for (auto x = std::int32_t(l.x); x <= std::int32_t(h.x); ++x)
                for (auto y = std::int32_t(l.y); y <= std::int32_t(h.y); ++y)
                    for (auto z = std::int32_t(l.z); z <= std::int32_t(h.z); ++z)
                        _cells[{std::uint32_t(x), std::uint32_t(y), std::uint32_t(z)}].push_back(id);
        }
    }
}

int PickIndex::Pick(const glm::dvec3& p, double* distance) const {
    const glm::dvec3 dir = glm::normalize(p);
    // The point is moved to the pick radius first, so only the direction of p counts, not its
    // length; p must not be zero.
    auto it = _cells.find(PickCellOf(dir * PickRadius));
    if (it == _cells.end()) return -1;
    int best = -1;
    double bestD = -1;
    for (int id : it->second) {
        const auto& t = _triangles[id];
        const double d = CentreRayHit(dir, t.a, t.b, t.c, PickSlack);
        // The farthest hit from the centre wins. Misses return -1 and cannot beat the starting
        // value.
        if (d > bestD) bestD = d, best = t.mesh;
    }
    // Receives -1 when the cell has triangles but none is hit; when the cell is absent, distance
    // is left untouched.
    if (distance) *distance = bestD;
    return best;
}

// Stops at the first hit in index order, which need not be the nearest or farthest. distance is
// written only on a hit.
bool RayHits(const Engine::MeshData& mesh, const glm::dvec3& p, double* distance) {
    const glm::dvec3 dir = glm::normalize(p);
    for (std::size_t t = 0; t + 2 < mesh.Indices.size(); t += 3) {
        const double d = CentreRayHit(dir, glm::dvec3(mesh.Vertices[mesh.Indices[t]]), glm::dvec3(mesh.Vertices[mesh.Indices[t + 1]]),
                                      glm::dvec3(mesh.Vertices[mesh.Indices[t + 2]]), 1e-9);
        if (d <= 0) continue;
        if (distance) *distance = d;
        return true;
    }
    return false;
}

std::vector<std::pair<std::uint32_t, std::uint32_t>> BoundaryEdges(const Engine::MeshData& mesh) {
    // Corners with equal positions (uv seams) count as one point.
    std::unordered_map<Key3, std::uint32_t, Key3Hash> first;
    std::vector<std::uint32_t> same(mesh.Vertices.size());
    // try_emplace keeps the first index seen for a position, so the edges returned name that
    // vertex and not its later duplicates.
    for (std::uint32_t i = 0; i < mesh.Vertices.size(); ++i) same[i] = first.try_emplace(Bits(mesh.Vertices[i]), i).first->second;
    std::map<std::pair<std::uint32_t, std::uint32_t>, int> count;
    for (std::size_t t = 0; t + 2 < mesh.Indices.size(); t += 3)
        for (int k = 0; k < 3; ++k) {
            std::uint32_t a = same[mesh.Indices[t + k]], b = same[mesh.Indices[t + (k + 1) % 3]];
            // Neighbouring triangles run along their common edge in opposite directions; ordering
            // the pair makes both count as one edge. A square of two triangles has its diagonal
            // counted twice and its four sides once, so the sides are returned.
            ++count[{std::min(a, b), std::max(a, b)}];
        }
    std::vector<std::pair<std::uint32_t, std::uint32_t>> out;
    for (const auto& [e, n] : count)
        if (n == 1) out.push_back(e);
    return out;
}

// Pairs are directed: when a small mesh lies wholly inside a large one, the small one's border
// points give (small, large), with no (large, small). Only border vertices are tested, not points
// within a mesh.
std::vector<std::pair<int, int>> FindOverlaps(const std::vector<Engine::MeshData>& meshes) {
    constexpr double cell = 0.1, margin = 1e-4;
    auto cellOf = [&](double v) { return static_cast<std::int32_t>(std::floor(v / cell)); };
    std::unordered_map<Key3, std::vector<std::pair<int, std::uint32_t>>, Key3Hash> grid;
    for (int r = 0; r < static_cast<int>(meshes.size()); ++r) {
        const auto& m = meshes[r];
        for (std::uint32_t t = 0; t + 2 < m.Indices.size(); t += 3) {
            glm::vec3 lo = m.Vertices[m.Indices[t]], hi = lo;
            for (int k = 1; k < 3; ++k) lo = glm::min(lo, m.Vertices[m.Indices[t + k]]), hi = glm::max(hi, m.Vertices[m.Indices[t + k]]);
            for (auto x = cellOf(lo.x); x <= cellOf(hi.x); ++x)
                for (auto y = cellOf(lo.y); y <= cellOf(hi.y); ++y)
                    for (auto z = cellOf(lo.z); z <= cellOf(hi.z); ++z)
                        grid[{std::uint32_t(x), std::uint32_t(y), std::uint32_t(z)}].push_back({r, t});
        }
    }
    std::set<std::pair<int, int>> found;
    for (int r = 0; r < static_cast<int>(meshes.size()); ++r) {
        std::set<std::uint32_t> border;
        for (auto [a, b] : BoundaryEdges(meshes[r])) border.insert(a), border.insert(b);
        for (auto i : border) {
            const glm::dvec3 p(meshes[r].Vertices[i]);
            auto it = grid.find({std::uint32_t(cellOf(p.x)), std::uint32_t(cellOf(p.y)), std::uint32_t(cellOf(p.z))});
            if (it == grid.end()) continue;
            const glm::dvec3 dir = glm::normalize(p);
            for (auto [other, t] : it->second) {
                // A pair already found needs no further tests.
                if (other == r || found.count({r, other})) continue;
                const auto& m = meshes[other];
                const glm::dvec3 a(m.Vertices[m.Indices[t]]), b(m.Vertices[m.Indices[t + 1]]), c(m.Vertices[m.Indices[t + 2]]);
                const glm::dvec3 e1 = b - a, e2 = c - a, h = glm::cross(dir, e2);
                const double det = glm::dot(e1, h);
                if (std::abs(det) < 1e-14) continue;
                const double u = glm::dot(-a, h) / det;
                const glm::dvec3 q = glm::cross(-a, e1);
                const double v = glm::dot(dir, q) / det;
                // All three barycentric weights must exceed the margin, so a point on a common
                // border, where one weight is about 0, is no overlap. The last test rules out
                // triangles on the far side of the planet.
                if (u > margin && v > margin && 1 - u - v > margin && glm::dot(e2, q) / det > 0) found.insert({r, other});
            }
        }
    }
    return {found.begin(), found.end()};
}

std::vector<std::uint32_t> DropSmallIslands(Engine::MeshData& mesh, const KeySet& shared, double islandKm2, double regionKm2) {
    const auto& v = mesh.Vertices;
    const auto& idx = mesh.Indices;
    // Union-find over vertex indices: vertices at the same position but with different indices do
    // not join their triangles into one part.
    std::vector<std::uint32_t> parent(v.size());
    for (std::uint32_t i = 0; i < parent.size(); ++i) parent[i] = i;
    auto find = [&](std::uint32_t x) {
        while (parent[x] != x) x = parent[x] = parent[parent[x]];
        return x;
    };
    for (std::size_t t = 0; t + 2 < idx.size(); t += 3)
        for (int k = 1; k < 3; ++k) parent[find(idx[t + k])] = find(idx[t]);
    const double kmPerUnit = EarthRadiusKm / PlanetRadius;
    std::map<std::uint32_t, double> areaKm2;
    double total = 0;
    for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
        const glm::dvec3 a(v[idx[t]]), b(v[idx[t + 1]]), c(v[idx[t + 2]]);
        // Flat triangle area, with the length scale applied twice because it is an area.
        const double km2 = 0.5 * glm::length(glm::cross(b - a, c - a)) * kmPerUnit * kmPerUnit;
        areaKm2[find(idx[t])] += km2;
        total += km2;
    }
    std::vector<std::uint32_t> kept;
    if (total < regionKm2) {
        // A region below the limit is left as it is, so every old index maps to itself, including
        // vertices that no triangle uses.
        for (std::uint32_t i = 0; i < v.size(); ++i) kept.push_back(i);
        return kept;
    }
    std::set<std::uint32_t> touching;
    // One shared vertex is enough to protect the whole part it belongs to.
    for (std::uint32_t i = 0; i < v.size(); ++i)
        if (shared.count(Bits(v[i]))) touching.insert(find(i));
    std::uint32_t largest = 0;
    double largestKm2 = -1;
    for (const auto& [part, km2] : areaKm2)
        if (km2 > largestKm2) largest = part, largestKm2 = km2;
    // With islandKm2 at 100 and parts of 5000, 80 and 40 km2, where the 40 touches another region,
    // only the 80 is dropped.
    auto keep = [&](std::uint32_t part) { return part == largest || touching.count(part) || areaKm2[part] >= islandKm2; };
    Engine::MeshData out;
    std::vector<std::int64_t> remap(v.size(), -1);
    for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
        if (!keep(find(idx[t]))) continue;
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t i = idx[t + k];
            // Vertices are numbered at first use: if the first kept triangle is (7, 3, 9), they
            // become 0, 1, 2 and kept begins 7, 3, 9. Callers can use that list to carry over
            // their own data per vertex.
            if (remap[i] < 0) {
                remap[i] = static_cast<std::int64_t>(kept.size());
                kept.push_back(i);
                out.Vertices.push_back(v[i]);
                if (!mesh.UV.empty()) out.UV.push_back(mesh.UV[i]);
                if (!mesh.UV2.empty()) out.UV2.push_back(mesh.UV2[i]);
                if (!mesh.Normals.empty()) out.Normals.push_back(mesh.Normals[i]);
            }
            out.Indices.push_back(static_cast<std::uint32_t>(remap[i]));
        }
    }
    // v and idx refer into mesh, so the old data cannot be read through them after this.
    mesh = std::move(out);
    return kept;
}

}  // namespace MapGen
