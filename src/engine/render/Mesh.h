#pragma once
// A triangle mesh kept on the CPU: vertex streams, triangle indices and bounds.
// Every change bumps Version(), so a drawing backend knows when to upload again.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/MeshFile.h"

namespace Engine {

struct Bounds {
    glm::vec3 Min{0.0f};
    glm::vec3 Max{0.0f};

    glm::vec3 Center() const { return (Min + Max) * 0.5f; }
    glm::vec3 Extents() const { return (Max - Min) * 0.5f; }
};

class Mesh {
public:
    Mesh() = default;
    explicit Mesh(std::string name) : _name(std::move(name)) {}
    static std::shared_ptr<Mesh> FromData(const MeshData& data, std::string name = {});
    // Reads a ".mesh" resource ("Planets/Earth/LOD0/Planet"); null when missing or bad.
    static std::shared_ptr<Mesh> Load(const std::string& resourcePath);
    // A sphere of diameter 1 round the origin: outward normals, uv from longitude and latitude.
    static std::shared_ptr<Mesh> Sphere(int rings = 24, int segments = 48);

    const std::string& Name() const { return _name; }
    const std::vector<glm::vec3>& Vertices() const { return _vertices; }
    const std::vector<glm::vec2>& UV() const { return _uv; }
    const std::vector<glm::vec2>& UV2() const { return _uv2; }
    const std::vector<glm::vec3>& Normals() const { return _normals; }
    const std::vector<glm::vec4>& Colors() const { return _colors; }
    const std::vector<glm::vec4>& Tangents() const { return _tangents; }
    const std::vector<std::uint32_t>& Indices() const { return _indices; }
    size_t VertexCount() const { return _vertices.size(); }
    const Bounds& GetBounds() const { return _bounds; }
    std::uint64_t Version() const { return _version; }
    // Changes with the vertex positions or the triangles only, to a number no other mesh
    // had before: shape caches can be keyed by it.
    std::uint64_t ShapeStamp() const { return _shape; }
    MeshData ToData() const;

    void SetName(std::string name) { _name = std::move(name); }
    // Setting the vertices recalculates the bounds.
    void SetVertices(std::vector<glm::vec3> vertices);
    void SetUV(std::vector<glm::vec2> uv);
    void SetUV2(std::vector<glm::vec2> uv2);
    void SetNormals(std::vector<glm::vec3> normals);
    void SetColors(std::vector<glm::vec4> colors);
    void SetTangents(std::vector<glm::vec4> tangents);
    void SetIndices(std::vector<std::uint32_t> indices);
    void RecalculateBounds();

private:
    void Changed() { ++_version; }
    void ShapeChanged() { _shape = ++s_shapes; }

    std::string _name;
    std::vector<glm::vec3> _vertices;
    std::vector<glm::vec2> _uv;
    std::vector<glm::vec2> _uv2;
    std::vector<glm::vec3> _normals;
    std::vector<glm::vec4> _colors;
    std::vector<glm::vec4> _tangents;
    std::vector<std::uint32_t> _indices;
    Bounds _bounds;
    std::uint64_t _version = 1;
    std::uint64_t _shape = 0;
    static inline std::uint64_t s_shapes = 0;
};

}  // namespace Engine
