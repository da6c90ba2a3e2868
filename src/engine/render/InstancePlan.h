#pragma once
// Which renderers share an instanced draw, and each instance's data, worked out apart
// from any graphics API: the window backend draws one group per call, and headless runs
// read the same groups (how many draws, which instances).
//  - Mesh renderers whose material names an instanced shader ("Lit/Texture/Instanced":
//    any name ending "/Instanced") group by mesh, shader and "_MainTex". Each instance has
//    its own "_Color" and "_MainTex_ST" (uv scale in xy, offset in zw: a rectangle of a
//    shared texture) from its renderer's material, a property block over it; every other
//    value comes from the first member's material.
//  - Sprite renderers with an InstancedSprite beside them group by texture (sprites
//    packed into one texture make one group).
// Groups keep the order their first member comes in.
#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Camera;
class Material;
class Mesh;
class MeshFilter;
class MeshRenderer;
class Runtime;
class SpriteRenderer;
class SpriteTexture;
class Texture2D;

struct MeshInstance {
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};
    glm::vec4 mainTexST{1.0f, 1.0f, 0.0f, 0.0f};
};

struct MeshInstanceGroup {
    std::shared_ptr<Material> material;  // the first member's: every value but the instances' own
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Texture2D> mainTex;
    std::vector<MeshInstance> instances;
};

struct SpriteInstance {
    glm::vec3 corner{0.0f};  // bottom left as the viewer sees it
    glm::vec3 right{0.0f};   // to the bottom-right corner
    glm::vec3 up{0.0f};      // to the top-left corner
    glm::vec4 uv{0.0f};      // uv at the corner (xy) and at the opposite one (zw)
    glm::vec4 color{1.0f};
};

struct SpriteInstanceGroup {
    std::shared_ptr<SpriteTexture> texture;
    std::vector<SpriteInstance> instances;
};

class InstancePlan {
public:
    static bool IsInstancedShader(const std::string& shader);
    // Drawn through an instanced group: active and enabled, with a mesh that has
    // triangles and a material of an instanced shader.
    static bool IsInstanced(const MeshRenderer& renderer, const MeshFilter* filter);
    // Whether the sprite renderer has an InstancedSprite beside it.
    static bool IsInstanced(const SpriteRenderer& sprite);
    // Groups the instanced ones of these renderers (filters[i] belongs to renderers[i]).
    void PlanMeshes(const std::vector<MeshRenderer*>& renderers, const std::vector<MeshFilter*>& filters);
    // Groups the visible ones of these sprites (all taken as instanced); billboards face
    // this camera.
    void PlanSprites(const std::vector<SpriteRenderer*>& sprites, const Camera* camera);
    // Both, over every renderer of the runtime's scene.
    void Plan(Runtime& runtime, const Camera* camera);

    const std::vector<MeshInstanceGroup>& MeshGroups() const { return _meshGroups; }
    const std::vector<SpriteInstanceGroup>& SpriteGroups() const { return _spriteGroups; }
    // One draw per group.
    int DrawCount() const { return int(_meshGroups.size() + _spriteGroups.size()); }
    size_t InstanceCount() const;

private:
    std::vector<MeshInstanceGroup> _meshGroups;
    std::vector<SpriteInstanceGroup> _spriteGroups;
};

}  // namespace Engine
