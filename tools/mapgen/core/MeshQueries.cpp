#include "MeshQueries.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace MapGen {

bool RayHits(const Engine::MeshData& mesh, const glm::dvec3& p, double* distance) {
    const glm::dvec3 dir = glm::normalize(p);
    for (std::size_t t = 0; t + 2 < mesh.Indices.size(); t += 3) {
        const glm::dvec3 a(mesh.Vertices[mesh.Indices[t]]), b(mesh.Vertices[mesh.Indices[t + 1]]),
            c(mesh.Vertices[mesh.Indices[t + 2]]);
        const glm::dvec3 e1 = b - a, e2 = c - a, h = glm::cross(dir, e2);
        const double det = glm::dot(e1, h);
        if (std::abs(det) < 1e-14) continue;
        const glm::dvec3 s = -a;
        const double u = glm::dot(s, h) / det;
        const glm::dvec3 q = glm::cross(s, e1);
        const double v = glm::dot(dir, q) / det;
        const double eps = 1e-9;
        if (u < -eps || v < -eps || u + v > 1 + eps) continue;
        const double d = glm::dot(e2, q) / det;
        if (d <= 0) continue;
        if (distance) *distance = d;
        return true;
    }
    return false;
}

}  // namespace MapGen
