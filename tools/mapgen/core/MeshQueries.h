#pragma once
// Point queries on planet meshes shared by the generator and the content check.
#include <glm/vec3.hpp>

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/assets/MeshFile.h"

namespace MapGen {

// The ray from the planet centre through p meets one of the mesh's triangles;
// distance receives how far along the ray (world units).
bool RayHits(const Engine::MeshData& mesh, const glm::dvec3& p, double* distance = nullptr);

// Edges used by one triangle only (corners at equal positions count as one point).
std::vector<std::pair<std::uint32_t, std::uint32_t>> BoundaryEdges(const Engine::MeshData& mesh);

// Pairs (a, b) where a border point of mesh a lies inside mesh b, each pair once, sorted.
std::vector<std::pair<int, int>> FindOverlaps(const std::vector<Engine::MeshData>& meshes);

}  // namespace MapGen
