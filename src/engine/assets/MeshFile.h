#pragma once
// Compact binary mesh files (".mesh"): float32 vertex streams and 16- or 32-bit
// indices, little-endian, behind a versioned header. Layout in docs/planet-format.md.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Engine {

struct MeshData {
    std::vector<glm::vec3> Vertices;
    std::vector<glm::vec2> UV;       // empty or one per vertex
    std::vector<glm::vec2> UV2;      // empty or one per vertex
    std::vector<glm::vec3> Normals;  // empty or one per vertex
    std::vector<std::uint32_t> Indices;  // triangles, three per face
};

class MeshFile {
public:
    static constexpr std::uint32_t Magic = 0x534d424f;  // "OBMS"
    static constexpr std::uint32_t Version = 1;

    // Indices are written 16-bit when every vertex index fits.
    static std::vector<std::uint8_t> Encode(const MeshData& mesh);
    // Nullopt with a reason in error for a bad magic, an unknown version, a short
    // buffer, stream sizes that do not match, or an index past the last vertex.
    static std::optional<MeshData> Decode(std::span<const std::uint8_t> bytes, std::string* error = nullptr);

    static bool Write(const std::filesystem::path& path, const MeshData& mesh);
    static std::optional<MeshData> Read(const std::filesystem::path& path, std::string* error = nullptr);
};

}  // namespace Engine
