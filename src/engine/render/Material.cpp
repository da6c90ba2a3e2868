/*
 * Builds materials from assets or inline scene data. FromData() sends a string to Load() and fills
 * a new material from an object through the type registry, which relies on the fields bound in
 * Reflect(). Either way the caller owns a material it can change freely.
 */
#include "engine/render/Material.h"

#include "engine/assets/Assets.h"
#include "engine/core/TypeReflection.h"

namespace Engine {

std::shared_ptr<Material> Material::Load(const std::string& resourcePath) {
    auto shared = Assets::Load<Material>(resourcePath);
    if (!shared) return nullptr;
    // The cached asset stays untouched; callers get their own copy.
    return CopyFrom(*shared);
}

std::shared_ptr<Material> Material::FromData(const Json& data) {
    if (data.is_string()) return Load(data.get<std::string>());
    if (!data.is_object()) return nullptr;
    auto m = std::make_shared<Material>();
    // Fields absent from the data keep the defaults of a new material, such as the geometry queue
    // and depth writing on.
    TypeRegistry::Instance().ReadFields(*m, data);
    return m;
}

void Material::Reflect(TypeBuilder<Material>& t) {
    t.Field("name", &Material::_name)
        .Field("shader", &Material::_shader)
        .Field("renderQueue", &Material::_renderQueue)
        .Field("depthWrite", &Material::_depthWrite)
        .Field("rimShader", &Material::_rimShader)
        .Field("cullFarSide", &Material::_cullFarSide)
        .Custom([](Material& m, const Json& j) {
        // Entries of the wrong shape are skipped one by one and the rest still load: a colour
        // needs exactly four elements and a vector exactly three.
        if (auto it = j.find("floats"); it != j.end() && it->is_object())
            for (auto& [k, v] : it->items())
                if (v.is_number()) m.SetFloat(k, v.get<float>());
        if (auto it = j.find("colors"); it != j.end() && it->is_object())
            for (auto& [k, v] : it->items())
                if (v.is_array() && v.size() == 4) m.SetColor(k, {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v[3].get<float>()});
        if (auto it = j.find("vectors"); it != j.end() && it->is_object())
            for (auto& [k, v] : it->items())
                if (v.is_array() && v.size() == 3) m.SetVector(k, {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()});
    });
}

}  // namespace Engine

ENGINE_TYPE(Engine::Material, "Engine.Material");
