#pragma once
// Point queries on planet meshes shared by the generator and the content check.
#include <glm/vec3.hpp>

#include "engine/assets/MeshFile.h"

namespace MapGen {

// The ray from the planet centre through p meets one of the mesh's triangles;
// distance receives how far along the ray (world units).
bool RayHits(const Engine::MeshData& mesh, const glm::dvec3& p, double* distance = nullptr);

}  // namespace MapGen
