#pragma once
// Point queries on planet meshes shared by the generator and the content check.
#include <glm/vec3.hpp>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/assets/MeshFile.h"

namespace MapGen {

// A vertex by its exact bits: shared border vertices are bit-identical by construction.
struct Key3 {
    std::uint32_t x, y, z;
    bool operator==(const Key3&) const = default;
};
struct Key3Hash {
    std::size_t operator()(const Key3& k) const { return (std::size_t(k.x) * 73856093u) ^ (k.y * 19349663u) ^ (k.z * 83492791u); }
};
inline Key3 Bits(const glm::vec3& v) {
    return {std::bit_cast<std::uint32_t>(v.x), std::bit_cast<std::uint32_t>(v.y), std::bit_cast<std::uint32_t>(v.z)};
}

using KeySet = std::unordered_set<Key3, Key3Hash>;

// A region's fill without its small lone islands: of the mesh's parts (triangles joined by
// shared vertices), those under islandKm2 that share no vertex with another region
// (shared) and are not the largest are left out, when the whole mesh covers at least
// regionKm2. Rewrites the mesh and returns the old index of every kept vertex, in order.
std::vector<std::uint32_t> DropSmallIslands(Engine::MeshData& mesh, const KeySet& shared, double islandKm2, double regionKm2);

// The ray from the planet centre through p meets one of the mesh's triangles;
// distance receives how far along the ray (world units).
bool RayHits(const Engine::MeshData& mesh, const glm::dvec3& p, double* distance = nullptr);

// The game's pick: of the triangles a ray from far outside meets on its way to the
// planet centre, the nearest one (the one farthest from the centre), either face, with
// the game's slack at the edges: a triangle answers up to 1e-4 x twice its area / the
// edge's length outside an edge, which lets a large triangle with a short edge reach
// beyond it.
class PickIndex {
public:
    explicit PickIndex(const std::vector<Engine::MeshData>& meshes);
    // Mesh index of the first hit on the ray through p towards the centre, -1 for none;
    // distance receives the hit's distance from the centre.
    int Pick(const glm::dvec3& p, double* distance = nullptr) const;

private:
    struct Triangle {
        glm::dvec3 a, b, c;
        int mesh;
    };
    std::vector<Triangle> _triangles;
    std::unordered_map<Key3, std::vector<int>, Key3Hash> _cells;
};

// Edges used by one triangle only (corners at equal positions count as one point).
std::vector<std::pair<std::uint32_t, std::uint32_t>> BoundaryEdges(const Engine::MeshData& mesh);

// Pairs (a, b) where a border point of mesh a lies inside mesh b, each pair once, sorted.
std::vector<std::pair<int, int>> FindOverlaps(const std::vector<Engine::MeshData>& meshes);

}  // namespace MapGen
