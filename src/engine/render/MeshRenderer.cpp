/*
 * Resolves the values a renderer draws with and reads its material from scene data. Each lookup
 * asks the property block first, then the shared material, and falls back to zero or null when
 * there is no material.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/TypeReflection.h"
#include "engine/render/Texture2D.h"

namespace Engine {

float MeshRenderer::EffectiveFloat(std::string_view name) const {
    if (_block.HasFloat(name)) return _block.GetFloat(name);
    return _material ? _material->GetFloat(name) : 0.0f;
}

glm::vec4 MeshRenderer::EffectiveColor(std::string_view name) const {
    if (_block.HasColor(name)) return _block.GetColor(name);
    return _material ? _material->GetColor(name) : glm::vec4(0.0f);
}

std::shared_ptr<Texture2D> MeshRenderer::EffectiveTexture(std::string_view name) const {
    // Testing presence, not the value, lets a null texture set in the block hide the material's
    // own.
    if (_block.HasTexture(name)) return _block.GetTexture(name);
    return _material ? _material->GetTexture(name) : nullptr;
}

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& t) {
    t.Custom([](MeshRenderer& r, const Json& j) {
        auto it = j.find("_material");
        if (it == j.end()) return;
        if (it->is_string()) r._material = Material::Load(it->get<std::string>());
        else if (it->is_object()) {
            // An inline object builds a new material for this renderer, not one loaded by path.
            auto m = std::make_shared<Material>();
            TypeRegistry::Instance().ReadFields(*m, *it);
            r._material = m;
        }
    });
}

}  // namespace Engine

ENGINE_TYPE(Engine::MeshRenderer, "Engine.MeshRenderer", Engine::Component);
