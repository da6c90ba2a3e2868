/*
 * Gathers what a runtime has to draw and merges meshes that share a material into common vertex
 * and index buffers. Gather() first renews the component lists if needed, then compares each
 * renderer with its last placement; a relevant change regroups everything, otherwise only changed
 * mesh contents are sent. The lists of renderers, filters and placements share one index, which
 * singles and groups also use. Vertices are stored already transformed, so moving a batched
 * renderer means new geometry for it. The calls that fill or free buffers need the GL context
 * current.
 */
#include "engine/render/gl/GLBatcher.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/render/DrawableMark.h"
#include "engine/render/InstancePlan.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshEdges.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshOutline.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderLayer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"

namespace Engine::GL {

void GLBatcher::Gather(Runtime& runtime, std::uint32_t layerMask) {
    List(runtime, layerMask);
    if (Place()) Regroup();
    else UpdateBatches();
    // The sort is stable, so groups of equal render queue keep the order of their first renderers.
    std::stable_sort(_groupOrder.begin(), _groupOrder.end(),
                     [](const Group& a, const Group& b) { return a.material->RenderQueue() < b.material->RenderQueue(); });
}

void GLBatcher::Release() {
    for (auto& [k, b] : _batches) b.gpu.Free(), b.rims.Free();
    _batches.clear();
    _lists = Lists{};
    _placements.clear();
    _groupOrder.clear();
    _singles.clear();
    _grouped = false;
}

namespace {

// Leaves the components whose object's render layer is outside the mask out.
template <class T>
void KeepLayers(std::vector<T*>& list, std::uint32_t mask) {
    if (mask == 0xFFFFFFFFu) return;
    // Layer 3 is bit 3: the mask 8 shifted right by 3 leaves 1 and the component stays.
    std::erase_if(list, [mask](T* c) { return !((mask >> RenderLayer::Of(*c->gameObject())) & 1u); });
}

}  // namespace

void GLBatcher::List(Runtime& runtime, std::uint32_t layerMask) {
    // The lists hold bare pointers, so they are reused only while the runtime, the drawable
    // generation and the mask are all the same.
    if (_lists.listed && _lists.runtime == &runtime && _lists.generation == DrawableMark::Generation() && _lists.layerMask == layerMask) return;
    _lists.runtime = &runtime;
    _lists.generation = DrawableMark::Generation();
    _lists.layerMask = layerMask;
    _lists.listed = true;
    _lists.meshes = runtime.FindObjectsOfType<MeshRenderer>(true);
    KeepLayers(_lists.meshes, layerMask);
    _lists.filters.clear();
    // Runs after the layer filter, so that filters[i] belongs to meshes[i]. An object without a
    // MeshFilter leaves a null here, which Place() checks for.
    for (MeshRenderer* r : _lists.meshes) _lists.filters.push_back(r->GetComponent<MeshFilter>());
    _lists.lines = runtime.FindObjectsOfType<LineRenderer>(true);
    _lists.outlines = runtime.FindObjectsOfType<MeshOutline>(true);
    _lists.sprites = runtime.FindObjectsOfType<SpriteRenderer>(true);
    _lists.particles = runtime.FindObjectsOfType<ParticleSystem>(true);
    KeepLayers(_lists.lines, layerMask);
    KeepLayers(_lists.outlines, layerMask);
    KeepLayers(_lists.sprites, layerMask);
    KeepLayers(_lists.particles, layerMask);
    _lists.instancedSprites.clear();
    std::erase_if(_lists.sprites, [this](SpriteRenderer* s) {
        if (!InstancePlan::IsInstanced(*s)) return false;
        _lists.instancedSprites.push_back(s);
        return true;
    });
    // Old placements belong to the old indices, so they are reset and a regroup is forced.
    _placements.assign(_lists.meshes.size(), Placement{});
    _grouped = false;
}

// Brings the placements up to date and tells whether the groups must be built again.
bool GLBatcher::Place() {
    bool regroup = !_grouped;
    // Read before any matrix, so a stamp kept in a placement is not later than the matrix it
    // stands for.
    const std::uint64_t now = Transform::LastStamp();
    for (size_t i = 0; i < _lists.meshes.size(); ++i) {
        MeshRenderer* r = _lists.meshes[i];
        MeshFilter* f = _lists.filters[i];
        Placement& pl = _placements[i];
        Mesh* mesh = f && f->SharedMesh() && !f->SharedMesh()->Indices().empty() ? f->SharedMesh().get() : nullptr;
        // Instanced materials are drawn by the instance pass.
        bool drawn = mesh && r->SharedMaterial() && !InstancePlan::IsInstancedShader(r->SharedMaterial()->Shader()) && r->IsActiveAndEnabled();
        if (!drawn) mesh = nullptr;
        const Material* material = drawn ? r->SharedMaterial().get() : nullptr;
        // A renderer with its own property block cannot share a draw with others of its material.
        bool single = drawn && !r->PropertyBlock().IsEmpty();
        if (drawn != pl.drawn || single != pl.single || material != pl.material || mesh != pl.mesh) {
            pl.drawn = drawn;
            pl.single = single;
            pl.material = material;
            pl.mesh = mesh;
            regroup = true;
        }
        // A renderer that is not drawn keeps its old stamp, so moves made meanwhile are noticed
        // when it is drawn again.
        if (!drawn) continue;
        if (!pl.placed || r->transform().ChangedSince(pl.stamp)) {
            pl.matrix = r->transform().LocalToWorldMatrix();
            pl.stamp = now;
            pl.placed = true;
            // The matrix is baked into a batch's vertices; a renderer drawn by itself just uses
            // the new one.
            if (pl.batched) regroup = true;
        }
    }
    // g.rims is true when a rim shader was set at grouping time, so being equal to empty() means
    // that the material has gained or lost one since.
    for (const Group& g : _groupOrder)
        if (g.rims == g.material->RimShader().empty()) regroup = true;
    return regroup;
}

// Sorts the drawn renderers into singles and one group per material, in the order the materials
// are first met. A group becomes a batch only with two or more members. Batches are kept by
// material across calls, so Refresh() can reuse what they already hold.
void GLBatcher::Regroup() {
    std::unordered_map<const Material*, std::vector<Member>> members;
    std::vector<std::pair<std::shared_ptr<Material>, size_t>> order;  // material, its first renderer
    _singles.clear();
    for (size_t i = 0; i < _placements.size(); ++i) {
        const Placement& pl = _placements[i];
        if (!pl.drawn) continue;
        if (pl.single) {
            _singles.push_back(i);
            continue;
        }
        auto& list = members[pl.material];
        if (list.empty()) order.emplace_back(_lists.meshes[i]->SharedMaterial(), i);
        list.push_back({_lists.meshes[i], pl.mesh, 0, pl.matrix, 0, 0});
    }
    // A renderer drawn on its own may move without the grouping being built again.
    for (Placement& pl : _placements) pl.batched = pl.drawn && !pl.single && members[pl.material].size() > 1;
    // Cleared here and set again for each batch still needed; those left unset are freed below,
    // including one whose material is down to a single renderer.
    for (auto& [m, b] : _batches) b.used = false;
    _groupOrder.clear();
    for (auto& [material, first] : order) {
        auto& list = members[material.get()];
        Group g{material, list.size() > 1, !material->RimShader().empty(), first};
        if (g.batched) {
            Batch& batch = _batches[material.get()];
            batch.used = true;
            Refresh(batch, list, g.rims);
        }
        _groupOrder.push_back(std::move(g));
    }
    // Batches of materials no renderer uses any more are freed.
    for (auto it = _batches.begin(); it != _batches.end();) {
        if (it->second.used) {
            ++it;
            continue;
        }
        it->second.gpu.Free();
        it->second.rims.Free();
        it = _batches.erase(it);
    }
    _grouped = true;
}

// The grouping still holds, so only changed mesh contents matter. A batch is packed anew when a
// mesh's vertex count no longer fits its range.
void GLBatcher::UpdateBatches() {
    for (const Group& g : _groupOrder) {
        if (!g.batched) continue;
        Batch& batch = _batches[g.material.get()];
        if (UpdateInPlace(batch)) continue;
        // Pack() moves the list it is given into batch.members, so it gets a copy instead of that
        // very list.
        auto members = batch.members;
        Pack(batch, members, g.rims);
    }
}

// Finds a sphere around the member's vertices and a cone around their normals, both in world
// space. The sphere is centred on the bounding box and reaches the farthest vertex.
void GLBatcher::Bound(Member& m, const std::vector<MeshVertex>& v) {
    if (!m.count) return;
    glm::vec3 lo = v[m.first].position, hi = lo, sum(0.0f);
    for (size_t i = m.first; i < m.first + m.count; ++i) {
        lo = glm::min(lo, v[i].position);
        hi = glm::max(hi, v[i].position);
        sum += SurfaceNormal(v[i]);
    }
    m.center = (lo + hi) * 0.5f;
    m.radius = 0;
    for (size_t i = m.first; i < m.first + m.count; ++i) m.radius = std::max(m.radius, glm::distance(m.center, v[i].position));
    // No sine reaches 2, so this value marks a member without a usable cone: its normals cancel
    // out or spread to 90 degrees or more.
    m.coneSin = 2;
    if (glm::length(sum) < 1e-4f) return;
    m.axis = glm::normalize(sum);
    float minDot = 1;
    for (size_t i = m.first; i < m.first + m.count; ++i) minDot = std::min(minDot, glm::dot(m.axis, SurfaceNormal(v[i])));
    // Two degrees more than the vertices show, for the faces between them.
    float angle = std::acos(glm::clamp(minDot, -1.0f, 1.0f)) + glm::radians(2.0f);
    if (angle < glm::half_pi<float>()) m.coneSin = std::sin(angle);
}

// Rewrites the vertices of members whose mesh version has changed. An equal vertex count keeps the
// range's size, so neighbours stay where they are. On false some members may already be updated,
// and the caller has to pack the batch.
bool GLBatcher::UpdateInPlace(Batch& batch) {
    for (Member& m : batch.members) {
        if (m.mesh->Version() == m.version) continue;
        if (m.mesh->VertexCount() != m.count) return false;
        std::vector<MeshVertex> v;
        AppendVertices(*m.mesh, m.matrix, v);
        std::copy(v.begin(), v.end(), batch.vertices.begin() + long(m.first));
        glBindBuffer(GL_ARRAY_BUFFER, batch.gpu.vbo);
        glBufferSubData(GL_ARRAY_BUFFER, GLintptr(m.first * sizeof(MeshVertex)), GLsizeiptr(v.size() * sizeof(MeshVertex)), v.data());
        m.version = m.mesh->Version();
        // Reads the vertices just copied into the batch, so it must come after the copy.
        Bound(m, batch.vertices);
        ++_stats->uploads;
    }
    return true;
}

// Adds one member at the end of the batch's CPU arrays and records its ranges; sending them is
// left to SendFrom(). batch.withRims must be set before.
void GLBatcher::Append(Batch& batch, Member& m) {
    m.first = batch.vertices.size();
    m.count = m.mesh->VertexCount();
    m.version = m.mesh->Version();
    m.shape = m.mesh->ShapeStamp();
    AppendVertices(*m.mesh, m.matrix, batch.vertices);
    Bound(m, batch.vertices);
    m.indexFirst = batch.indices.size();
    // Indices become relative to the whole batch: a mesh's index 2 in a range starting at 300 is
    // 302.
    for (auto i : m.mesh->Indices()) batch.indices.push_back(std::uint32_t(m.first) + i);
    m.indexCount = batch.indices.size() - m.indexFirst;
    m.rimFirst = batch.rimIndices.size();
    if (batch.withRims) {
        const glm::vec4 rim(0.05f, 0.05f, 0.08f, 1.0f);
        // Edges are cached per mesh in its own space, so renderers sharing a mesh use one entry
        // with their own matrices. A shape stamp of 0 is never taken as a match and the edges are
        // found again.
        auto& [stamp, edges] = batch.rimEdges[m.mesh];
        if (stamp != m.shape || m.shape == 0) {
            stamp = m.shape;
            edges = MeshEdges::Boundary(*m.mesh);
        }
        for (const auto& [a, b] : edges)
            AppendSegment(glm::vec3(m.matrix * glm::vec4(a, 1)), glm::vec3(m.matrix * glm::vec4(b, 1)), rim, rim, batch.rimVertices,
                          batch.rimIndices);
    }
    m.rimCount = batch.rimIndices.size() - m.rimFirst;
}

// Each number is the first element to send: zeros send everything, the sizes from before an append
// send just the new tail.
void GLBatcher::SendFrom(Batch& batch, size_t vertices, size_t indices, size_t rimVertices, size_t rimIndices) {
    Prepare(batch.gpu, MeshLayout);
    Send(batch.gpu.vbo, batch.vertices, vertices, batch.gpu.vertexBytes);
    Send(batch.gpu.ibo, batch.indices, indices, batch.gpu.indexBytes);
    if (batch.withRims) {
        Prepare(batch.rims, LineLayout);
        Send(batch.rims.vbo, batch.rimVertices, rimVertices, batch.rims.vertexBytes);
        Send(batch.rims.ibo, batch.rimIndices, rimIndices, batch.rims.indexBytes);
    }
    ++_stats->uploads;
}

// Rebuilds the batch from nothing and sends all of it, dropping the spares. The list is moved from
// at the end.
void GLBatcher::Pack(Batch& batch, std::vector<Member>& now, bool withRims) {
    batch.withRims = withRims;
    size_t n = 0;
    for (const Member& m : now) n += m.mesh->VertexCount();
    batch.vertices.clear();
    batch.vertices.reserve(n);
    batch.indices.clear();
    batch.rimVertices.clear();
    batch.rimIndices.clear();
    batch.spares.clear();
    for (Member& m : now) Append(batch, m);
    // Edges of meshes no longer in the batch are dropped.
    std::unordered_set<const Mesh*> meshes;
    for (const Member& m : now) meshes.insert(m.mesh);
    // Without rims the whole edge cache goes.
    for (auto it = batch.rimEdges.begin(); it != batch.rimEdges.end();)
        it = withRims && meshes.count(it->first) ? std::next(it) : batch.rimEdges.erase(it);
    SendFrom(batch, 0, 0, 0, 0);
    batch.members = std::move(now);
}

// Fits the batch to a new member list while sending as little as possible. Members already in the
// buffers unchanged are kept, new or moved ones are appended, and ranges no longer wanted stay
// behind as spares. A renderer that is hidden and comes back in the same place can thus take its
// spare back without an upload.
void GLBatcher::Refresh(Batch& batch, std::vector<Member>& now, bool withRims) {
    if (batch.withRims != withRims || (batch.members.empty() && batch.spares.empty())) {
        Pack(batch, now, withRims);
        return;
    }
    std::unordered_map<const MeshRenderer*, Member> sent;
    // Members go in before spares, and emplace() keeps the first entry, so a renderer's current
    // range wins over an older one.
    for (const Member& m : batch.members) sent.emplace(m.renderer, m);
    for (const Member& m : batch.spares) sent.emplace(m.renderer, m);
    std::vector<Member> members;
    std::vector<Member> joiners;
    members.reserve(now.size());
    size_t live = 0;
    for (const Member& a : now) {
        auto it = sent.find(a.renderer);
        // The sent vertices fit only if mesh, shape, vertex count and matrix all agree. A moved
        // renderer fails here: its old range stays in the map as a spare and it joins again at the
        // end.
        if (it != sent.end() && it->second.mesh == a.mesh && it->second.shape == a.mesh->ShapeStamp() &&
            it->second.count == a.mesh->VertexCount() && SameMatrix(it->second.matrix, a.matrix)) {
            members.push_back(it->second);
            live += it->second.count;
            sent.erase(it);
        } else {
            joiners.push_back(a);
            live += a.mesh->VertexCount();
        }
    }
    size_t spare = 0;
    for (const auto& [r, m] : sent) spare += m.count;
    // With 1000 live vertices, 1200 spare ones cause a fresh pack, while 900 are left in place.
    if (spare > live) {
        Pack(batch, now, withRims);
        return;
    }
    batch.spares.clear();
    for (auto& [r, m] : sent) batch.spares.push_back(m);
    if (!joiners.empty()) {
        // Sizes from before the append mark where the unsent tail begins.
        const size_t v = batch.vertices.size(), i = batch.indices.size(), rv = batch.rimVertices.size(), ri = batch.rimIndices.size();
        for (Member& m : joiners) {
            Append(batch, m);
            members.push_back(m);
        }
        SendFrom(batch, v, i, rv, ri);
    }
    batch.members = std::move(members);
    // Catches kept members whose vertices changed in place. Their counts were matched above, so
    // the result needs no check.
    UpdateInPlace(batch);
}

}  // namespace Engine::GL
