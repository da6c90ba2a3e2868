#pragma once
// A shader name with named properties. Materials made from a source are copies:
// changing the copy leaves the source alone (textures are shared, not duplicated).
#include <memory>
#include <string>

#include "engine/core/TypeRegistry.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace Engine {

class Material : public Object {
public:
    Material() = default;
    Material(std::string name, std::string shader) : _name(std::move(name)), _shader(std::move(shader)) {}
    // A copy of the source's shader and properties.
    explicit Material(const Material& source) = default;
    static std::shared_ptr<Material> CopyFrom(const Material& source) { return std::make_shared<Material>(source); }
    // A "Engine.Material" asset ({"name", "shader", "floats", "colors"}); null when missing.
    static std::shared_ptr<Material> Load(const std::string& resourcePath);
    // A material field of scene data: a resource path, or the material's fields inline;
    // null for anything else.
    static std::shared_ptr<Material> FromData(const Json& data);

    const std::string& Name() const { return _name; }
    const std::string& Shader() const { return _shader; }
    const MaterialPropertyBlock& Properties() const { return _properties; }
    bool HasProperty(std::string_view name) const {
        return _properties.HasFloat(name) || _properties.HasColor(name) || _properties.HasTexture(name);
    }
    float GetFloat(std::string_view name) const { return _properties.GetFloat(name); }
    glm::vec4 GetColor(std::string_view name) const { return _properties.GetColor(name); }
    std::shared_ptr<Texture2D> GetTexture(std::string_view name) const { return _properties.GetTexture(name); }

    void SetName(std::string name) { _name = std::move(name); }
    void SetShader(std::string shader) { _shader = std::move(shader); }
    void SetFloat(const std::string& name, float value) { _properties.SetFloat(name, value); }
    void SetColor(const std::string& name, const glm::vec4& value) { _properties.SetColor(name, value); }
    void SetTexture(const std::string& name, std::shared_ptr<Texture2D> value) { _properties.SetTexture(name, std::move(value)); }

    static void Reflect(TypeBuilder<Material>& t);

private:
    std::string _name;
    std::string _shader;
    MaterialPropertyBlock _properties;
};

}  // namespace Engine
