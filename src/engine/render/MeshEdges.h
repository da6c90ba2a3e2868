#pragma once
// Edges of a triangle mesh that belong to one triangle only: the rim of an open surface.
// Vertices at the same position count as one, so texture seams are not rims.
#include <glm/vec3.hpp>

#include <utility>
#include <vector>

#include "engine/render/Mesh.h"

namespace Engine::MeshEdges {

std::vector<std::pair<glm::vec3, glm::vec3>> Boundary(const Mesh& mesh);

}  // namespace Engine::MeshEdges
