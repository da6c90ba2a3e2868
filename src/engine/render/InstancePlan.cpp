/*
 * Sorts instanced mesh and sprite renderers into groups that share a draw, copying out the values
 * that differ per instance. Plan() collects the renderers from the scene, pairs mesh renderers
 * with their filters and passes the lists to PlanMeshes() and PlanSprites(). Both clear their own
 * groups first, so the result is a snapshot that has to be planned again once a renderer moves or
 * changes.
 */
#include "engine/render/InstancePlan.h"

#include "engine/render/InstancedSprite.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"

namespace Engine {
namespace {

// The block's value over the material's, else the fallback.
glm::vec4 ColorOf(const MeshRenderer& r, const char* name, const glm::vec4& fallback) {
    // The material is dereferenced without a check below, so callers must have passed
    // IsInstanced() first, as PlanMeshes() does.
    if (r.PropertyBlock().HasColor(name)) return r.PropertyBlock().GetColor(name);
    const Material& m = *r.SharedMaterial();
    return m.Properties().HasColor(name) ? m.GetColor(name) : fallback;
}

std::shared_ptr<Texture2D> MainTexOf(const MeshRenderer& r) {
    if (r.PropertyBlock().HasTexture("_MainTex")) return r.PropertyBlock().GetTexture("_MainTex");
    return r.SharedMaterial()->GetTexture("_MainTex");
}

}  // namespace

// The slash is part of the match: "Lit/Texture/Instanced" passes, "LitInstanced" does not.
bool InstancePlan::IsInstancedShader(const std::string& shader) { return shader.ends_with("/Instanced"); }

bool InstancePlan::IsInstanced(const SpriteRenderer& sprite) { return sprite.GetComponent<InstancedSprite>() != nullptr; }

bool InstancePlan::IsInstanced(const MeshRenderer& renderer, const MeshFilter* filter) {
    const auto& material = renderer.SharedMaterial();
    return material && IsInstancedShader(material->Shader()) && filter && filter->SharedMesh() && !filter->SharedMesh()->Indices().empty() &&
           renderer.IsActiveAndEnabled();
}

void InstancePlan::PlanMeshes(const std::vector<MeshRenderer*>& renderers, const std::vector<MeshFilter*>& filters) {
    _meshGroups.clear();
    for (size_t i = 0; i < renderers.size(); ++i) {
        MeshRenderer* r = renderers[i];
        // A filter list shorter than the renderer list counts as null filters, and those renderers
        // are left out.
        MeshFilter* f = i < filters.size() ? filters[i] : nullptr;
        if (!r || !IsInstanced(*r, f)) continue;
        const auto& mesh = f->SharedMesh();
        const std::string& shader = r->SharedMaterial()->Shader();
        auto texture = MainTexOf(*r);
        MeshInstanceGroup* group = nullptr;
        // Mesh and texture are compared by pointer, so equal copies loaded apart form separate
        // groups. Renderers using meshes A, B, A with the same shader and texture give two groups,
        // A with two instances and then B with one.
        for (auto& g : _meshGroups)
            if (g.mesh == mesh && g.mainTex == texture && g.material->Shader() == shader) {
                group = &g;
                break;
            }
        // Adding a group can move the others in memory, so this pointer is only good for the
        // current renderer and is looked up afresh for the next.
        if (!group) group = &_meshGroups.emplace_back(MeshInstanceGroup{r->SharedMaterial(), mesh, texture, {}});
        group->instances.push_back({r->transform().LocalToWorldMatrix(), ColorOf(*r, "_Color", glm::vec4(1.0f)),
                                    ColorOf(*r, "_MainTex_ST", glm::vec4(1.0f, 1.0f, 0.0f, 0.0f))});
    }
}

void InstancePlan::PlanSprites(const std::vector<SpriteRenderer*>& sprites, const Camera* camera) {
    _spriteGroups.clear();
    for (SpriteRenderer* s : sprites) {
        if (!s || !s->Visible()) continue;
        const auto& texture = s->GetSprite()->SharedTexture();
        SpriteInstanceGroup* group = nullptr;
        for (auto& g : _spriteGroups)
            if (g.texture == texture) {
                group = &g;
                break;
            }
        if (!group) group = &_spriteGroups.emplace_back(SpriteInstanceGroup{texture, {}});
        const auto q = s->WorldQuad(camera);
        // The quad is kept as one corner and two edges: corners (2,0,0), (5,0,0) and (2,1,0) give
        // right (3,0,0) and up (0,1,0). The corner left out is corner + right + up, so this holds
        // only for parallelograms.
        group->instances.push_back({q.corners[0], q.corners[1] - q.corners[0], q.corners[3] - q.corners[0],
                                    glm::vec4(q.uvs[0], q.uvs[2]), s->Color()});
    }
}

void InstancePlan::Plan(Runtime& runtime, const Camera* camera) {
    auto renderers = runtime.FindObjectsOfType<MeshRenderer>(true);
    std::vector<MeshFilter*> filters;
    filters.reserve(renderers.size());
    // Null filters are pushed as well, because PlanMeshes() matches the two lists by index.
    for (MeshRenderer* r : renderers) filters.push_back(r->GetComponent<MeshFilter>());
    PlanMeshes(renderers, filters);
    auto sprites = runtime.FindObjectsOfType<SpriteRenderer>(true);
    // PlanSprites() does not test for the marker itself, so unmarked sprites must be gone before
    // the call.
    std::erase_if(sprites, [](SpriteRenderer* s) { return !IsInstanced(*s); });
    PlanSprites(sprites, camera);
}

size_t InstancePlan::InstanceCount() const {
    size_t n = 0;
    for (const auto& g : _meshGroups) n += g.instances.size();
    for (const auto& g : _spriteGroups) n += g.instances.size();
    return n;
}

}  // namespace Engine
