/*
 * Builds, loads and edits triangle meshes held in CPU memory. Loading turns a resource path into
 * MeshData, and FromData passes that through the ordinary setters, so bounds, version and shape
 * stamp are kept up as for a hand-made mesh. New vertices or indices also take a fresh shape
 * stamp, while the other streams only raise the version.
 */
#include "engine/render/Mesh.h"

#include <algorithm>

#include <glm/common.hpp>
#include <glm/gtc/constants.hpp>

#include <cmath>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"

namespace Engine {

// Colours and tangents are not part of the copy in either direction, so a mesh sent through ToData
// and back loses them.
std::shared_ptr<Mesh> Mesh::FromData(const MeshData& data, std::string name) {
    auto mesh = std::make_shared<Mesh>(std::move(name));
    mesh->SetVertices(data.Vertices);
    mesh->SetUV(data.UV);
    mesh->SetUV2(data.UV2);
    mesh->SetNormals(data.Normals);
    mesh->SetIndices(data.Indices);
    return mesh;
}

std::shared_ptr<Mesh> Mesh::Sphere(int rings, int segments) {
    rings = std::max(rings, 2);
    segments = std::max(segments, 3);
    std::vector<glm::vec3> vertices, normals;
    std::vector<glm::vec2> uv;
    std::vector<std::uint32_t> indices;
    for (int r = 0; r <= rings; ++r) {
        float v = float(r) / float(rings);
        // Latitude runs from -pi/2 at v = 0 to pi/2 at v = 1, so the first ring is the south pole.
        float lat = glm::pi<float>() * (v - 0.5f);
        // The last column repeats the first position with u = 1 instead of 0; without it the final
        // strip would run the texture backwards to u = 0.
        for (int s = 0; s <= segments; ++s) {
            float u = float(s) / float(segments);
            float lon = glm::two_pi<float>() * u;
            glm::vec3 n(std::cos(lat) * std::sin(lon), std::sin(lat), std::cos(lat) * std::cos(lon));
            vertices.push_back(n * 0.5f);
            normals.push_back(n);
            uv.emplace_back(u, v);
        }
    }
    const auto row = std::uint32_t(segments + 1);
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            std::uint32_t a = std::uint32_t(r) * row + std::uint32_t(s), b = a + row;
            // Both triangles wind counter-clockwise seen from outside. With 48 segments a row is
            // 49 vertices, so the first quad uses 0, 1, 50 and 0, 50, 49.
            indices.insert(indices.end(), {a, a + 1, b + 1, a, b + 1, b});
        }
    auto mesh = std::make_shared<Mesh>("Sphere");
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::move(normals));
    mesh->SetUV(std::move(uv));
    mesh->SetIndices(std::move(indices));
    return mesh;
}

std::shared_ptr<Mesh> Mesh::Load(const std::string& resourcePath) {
    auto path = Assets::Resolve(resourcePath);
    // The path is tried as given first, then with the extension added.
    if (!path) path = Assets::Resolve(resourcePath + ".mesh");
    if (!path) return nullptr;
    std::string error;
    auto data = MeshFile::Read(*path, &error);
    if (!data) {
        Log::Error("Mesh {} could not be read: {}", resourcePath, error);
        return nullptr;
    }
    // The mesh is named after the last path part: "Planets/Earth/LOD0/Planet" gives "Planet".
    auto slash = resourcePath.find_last_of('/');
    return FromData(*data, slash == std::string::npos ? resourcePath : resourcePath.substr(slash + 1));
}

MeshData Mesh::ToData() const {
    MeshData data;
    data.Vertices = _vertices;
    data.UV = _uv;
    data.UV2 = _uv2;
    data.Normals = _normals;
    data.Indices = _indices;
    return data;
}

void Mesh::SetVertices(std::vector<glm::vec3> vertices) {
    _vertices = std::move(vertices);
    RecalculateBounds();
    Changed();
    ShapeChanged();
}

void Mesh::SetUV(std::vector<glm::vec2> uv) {
    _uv = std::move(uv);
    Changed();
}

void Mesh::SetUV2(std::vector<glm::vec2> uv2) {
    _uv2 = std::move(uv2);
    Changed();
}

void Mesh::SetNormals(std::vector<glm::vec3> normals) {
    _normals = std::move(normals);
    Changed();
}

void Mesh::SetColors(std::vector<glm::vec4> colors) {
    _colors = std::move(colors);
    Changed();
}

void Mesh::SetTangents(std::vector<glm::vec4> tangents) {
    _tangents = std::move(tangents);
    Changed();
}

void Mesh::SetIndices(std::vector<std::uint32_t> indices) {
    _indices = std::move(indices);
    Changed();
    ShapeChanged();
}

void Mesh::RecalculateBounds() {
    if (_vertices.empty()) {
        _bounds = {};
        return;
    }
    // Starting from a real vertex, not zero, keeps the origin out of the box of a mesh that lies
    // away from it.
    _bounds.Min = _bounds.Max = _vertices.front();
    for (const auto& v : _vertices) {
        _bounds.Min = glm::min(_bounds.Min, v);
        _bounds.Max = glm::max(_bounds.Max, v);
    }
}

}  // namespace Engine
