#pragma once
// Draws the mesh of the object's MeshFilter with one shared material. The property
// block overrides material values for this renderer only. Enabled() of the component
// is whether it draws.
#include <memory>

#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/DrawableMark.h"
#include "engine/scene/Component.h"

namespace Engine {

class MeshRenderer : public Component {
public:
    const std::shared_ptr<Material>& SharedMaterial() const { return _material; }
    const MaterialPropertyBlock& PropertyBlock() const { return _block; }
    // What the renderer draws with: its block's value when set, else the material's.
    float EffectiveFloat(std::string_view name) const;
    glm::vec4 EffectiveColor(std::string_view name) const;
    std::shared_ptr<Texture2D> EffectiveTexture(std::string_view name) const;

    void SetSharedMaterial(std::shared_ptr<Material> material) { _material = std::move(material); }
    void SetPropertyBlock(const MaterialPropertyBlock& block) { _block = block; }

    // "_material": a material resource path, or the material itself inline.
    static void Reflect(TypeBuilder<MeshRenderer>& t);

private:
    std::shared_ptr<Material> _material;
    MaterialPropertyBlock _block;
    DrawableMark _mark;
};

}  // namespace Engine
