#pragma once
// Unit icosphere: the icosahedron, refined by splitting every triangle into four.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <map>
#include <vector>

#include "presentation/Geometry/Polygon.h"

class IcosahedronGenerator {
public:
    const std::vector<Polygon>& Polygons() const { return polygons; }
    const std::vector<glm::vec3>& Vertices() const { return vertices; }

    void Initialize();
    // Each pass replaces every triangle by four; passes share one midpoint cache.
    void Subdivide(int recursions);
    // Index of the unit-sphere midpoint of an edge, created once per edge.
    int GetMidPointIndex(std::map<std::int64_t, int>& cache, int indexA, int indexB);

    // Spherical texture coordinates; the list is read as triangles (consecutive triples)
    // and a triple that straddles the u seam gets one corner moved by exactly 1.
    static std::vector<glm::vec2> GenerateUVs(const std::vector<glm::vec3>& points);

private:
    std::vector<Polygon> polygons;
    std::vector<glm::vec3> vertices;
};
