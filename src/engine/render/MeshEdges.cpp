/*
 * Finds the open edges of a mesh by welding equal positions, counting how many triangles use each
 * edge and returning the end positions of those used once.
 */
#include "engine/render/MeshEdges.h"

#include <map>
#include <tuple>

namespace Engine::MeshEdges {

std::vector<std::pair<glm::vec3, glm::vec3>> Boundary(const Mesh& mesh) {
    const auto& v = mesh.Vertices();
    const auto& idx = mesh.Indices();
    auto key = [](const glm::vec3& p) { return std::make_tuple(p.x, p.y, p.z); };
    std::map<std::tuple<float, float, float>, std::uint32_t> welded;
    std::vector<std::uint32_t> id(v.size());
    // emplace keeps the first index stored for a position, so if vertices 2 and 7 coincide
    // exactly, both get id 2.
    for (size_t i = 0; i < v.size(); ++i) id[i] = welded.emplace(key(v[i]), std::uint32_t(i)).first->second;
    // Count each undirected edge; an edge seen once is on the rim.
    std::map<std::pair<std::uint32_t, std::uint32_t>, int> count;
    for (size_t t = 0; t + 2 < idx.size(); t += 3)
        for (int k = 0; k < 3; ++k) {
            std::uint32_t a = id[idx[t + k]], b = id[idx[t + (k + 1) % 3]];
            // An edge whose ends welded together has no length and is skipped.
            if (a == b) continue;
            // Ordering the ends makes 5-2 and 2-5 one edge, since neighbouring triangles usually
            // run along it in opposite directions.
            ++count[{std::min(a, b), std::max(a, b)}];
        }
    std::vector<std::pair<glm::vec3, glm::vec3>> out;
    for (const auto& [e, n] : count)
        if (n == 1) out.emplace_back(v[e.first], v[e.second]);
    return out;
}

}  // namespace Engine::MeshEdges
