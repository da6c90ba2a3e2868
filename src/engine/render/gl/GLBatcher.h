#pragma once
// Gathering and batching: the scene's drawables listed and placed, renderers without a
// property block that share a material merged into one batch in world space, and the
// draw order by material queue. Lists, grouping and matrices are kept between frames and
// checked cheaply (component set, transform stamps, enabled, material, mesh).
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/gl/GLBuffers.h"
#include "engine/render/gl/RenderStats.h"

namespace Engine {
class LineRenderer;
class Material;
class Mesh;
class MeshFilter;
class MeshOutline;
class MeshRenderer;
class ParticleSystem;
class Runtime;
class SpriteRenderer;
}  // namespace Engine

namespace Engine::GL {

struct Member {
    MeshRenderer* renderer;
    Mesh* mesh;
    std::uint64_t version;
    glm::mat4 matrix;
    size_t first, count;
    std::uint64_t shape = 0;  // the mesh's shape stamp when it was sent
    // Its triangles and rim quads in the batch's index buffers.
    size_t indexFirst = 0, indexCount = 0, rimFirst = 0, rimCount = 0;
    // World bounding sphere; the cone of its surface normals (axis, sine of the half
    // angle; above 1 when the normals spread too far for a cone).
    glm::vec3 center{0.0f};
    float radius = 0;
    glm::vec3 axis{0.0f};
    float coneSin = 2;
};

using Edges = std::vector<std::pair<glm::vec3, glm::vec3>>;

// Members are sent once; one that leaves keeps its data in the buffers as a spare (it
// may come back, as the game moves renderers between materials), and joiners are
// added at the end. The buffers are packed anew when spares outweigh the members.
struct Batch {
    std::vector<Member> members;
    std::vector<Member> spares;
    // Each member mesh's open edges by its shape stamp, so packing skips finding them.
    std::unordered_map<const Mesh*, std::pair<std::uint64_t, Edges>> rimEdges;
    GpuBuffers gpu;
    GpuBuffers rims;  // the members' open edges, for the material's rim pass
    bool withRims = false;
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<LineVertex> rimVertices;
    std::vector<std::uint32_t> rimIndices;
    bool used = false;
};

// The scene's drawable components, listed again only when one is made or destroyed.
struct Lists {
    Runtime* runtime = nullptr;
    std::uint64_t generation = 0;
    std::uint32_t layerMask = 0xFFFFFFFFu;
    bool listed = false;
    std::vector<MeshRenderer*> meshes;
    std::vector<MeshFilter*> filters;  // of each mesh renderer, null when it has none
    std::vector<LineRenderer*> lines;
    std::vector<MeshOutline*> outlines;
    std::vector<SpriteRenderer*> sprites;           // blended, far to near
    std::vector<SpriteRenderer*> instancedSprites;  // drawn by the instance pass
    std::vector<ParticleSystem*> particles;
};

// What put a mesh renderer where it is in the grouping, and its world matrix.
struct Placement {
    bool drawn = false;
    bool single = false;  // has a property block: drawn on its own
    const Material* material = nullptr;
    Mesh* mesh = nullptr;
    bool placed = false;
    bool batched = false;  // drawn inside a batch, whose data holds its matrix
    std::uint64_t stamp = 0;
    glm::mat4 matrix{1.0f};
};

// One material's draw: a batch, or its only renderer (index into the lists) on its own.
struct Group {
    std::shared_ptr<Material> material;
    bool batched = false;
    bool rims = false;
    size_t lone = 0;
};

class GLBatcher {
public:
    explicit GLBatcher(RenderStats& stats) : _stats(&stats) {}
    // Brings lists, grouping and batches up to date with the runtime's scene; the groups
    // come out in draw order (lower material queues first).
    // Only drawables on the layers of the mask are listed.
    void Gather(Runtime& runtime, std::uint32_t layerMask = 0xFFFFFFFFu);
    const Lists& Drawables() const { return _lists; }
    const std::vector<Group>& Groups() const { return _groupOrder; }
    // Renderers with a property block, each drawn on its own after the groups.
    const std::vector<size_t>& Singles() const { return _singles; }
    const glm::mat4& MatrixOf(size_t renderer) const { return _placements[renderer].matrix; }
    Batch& BatchOf(const Material& material) { return _batches[&material]; }
    void Release();

private:
    // Lists the drawables anew when the runtime or the set of them changed.
    void List(Runtime& runtime, std::uint32_t layerMask);
    // Checks every mesh renderer against its placement and refreshes moved matrices; true
    // when the grouping has to be built again.
    bool Place();
    void Regroup();
    // Same grouping as last frame: only meshes edited in place are sent again.
    void UpdateBatches();
    // Bounding sphere and normal cone of a member from its world vertices.
    static void Bound(Member& m, const std::vector<MeshVertex>& v);
    // Re-uploads the members whose meshes changed in place; false when one changed its
    // vertex count, which needs the batch rebuilt.
    bool UpdateInPlace(Batch& batch);
    // Adds a member's vertices, triangles and rim quads at the ends of the batch's arrays.
    void Append(Batch& batch, Member& m);
    // Sends what was appended from the given array sizes on.
    void SendFrom(Batch& batch, size_t vertices, size_t indices, size_t rimVertices, size_t rimIndices);
    // All members packed anew, without spares.
    void Pack(Batch& batch, std::vector<Member>& now, bool withRims);
    // Brings a batch up to date with its members: members already sent (or spares coming
    // back) keep their data, new ones are appended, meshes edited in place are sent again.
    void Refresh(Batch& batch, std::vector<Member>& now, bool withRims);

    RenderStats* _stats;
    std::unordered_map<const Material*, Batch> _batches;
    Lists _lists;
    std::vector<Placement> _placements;
    std::vector<Group> _groupOrder;
    std::vector<size_t> _singles;
    bool _grouped = false;
};

}  // namespace Engine::GL
