#pragma once
// A shader name with named properties, and how the renderer draws it: its queue among
// the other materials, whether it writes depth, and an optional rim pass over the open
// edges of its meshes. Materials made from a source are copies: changing the copy leaves
// the source alone (textures are shared, not duplicated).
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
    // Queues of the usual kinds: backgrounds first, then the opaque scene.
    static constexpr int BackgroundQueue = 1000;
    static constexpr int GeometryQueue = 2000;

    // A "Engine.Material" asset ({"name", "shader", "renderQueue", "depthWrite", "rimShader",
    // "cullFarSide", "floats", "colors", "vectors"}); null when missing.
    static std::shared_ptr<Material> Load(const std::string& resourcePath);
    // A material field of scene data: a resource path, or the material's fields inline;
    // null for anything else.
    static std::shared_ptr<Material> FromData(const Json& data);

    const std::string& Name() const { return _name; }
    const std::string& Shader() const { return _shader; }
    const MaterialPropertyBlock& Properties() const { return _properties; }
    bool HasProperty(std::string_view name) const {
        return _properties.HasFloat(name) || _properties.HasColor(name) || _properties.HasVector(name) || _properties.HasTexture(name);
    }
    // Lower queues draw first; materials of one queue keep the order their renderers come in.
    int RenderQueue() const { return _renderQueue; }
    bool DepthWrite() const { return _depthWrite; }
    // The line shader of a second pass over the meshes' open edges, after the opaque scene
    // (empty: no such pass). It reads this material's values.
    const std::string& RimShader() const { return _rimShader; }
    // The meshes are the surface of a convex body round the origin: parts of them facing
    // away from the camera are not drawn.
    bool CullFarSide() const { return _cullFarSide; }
    float GetFloat(std::string_view name) const { return _properties.GetFloat(name); }
    glm::vec4 GetColor(std::string_view name) const { return _properties.GetColor(name); }
    glm::vec3 GetVector(std::string_view name) const { return _properties.GetVector(name); }
    std::shared_ptr<Texture2D> GetTexture(std::string_view name) const { return _properties.GetTexture(name); }

    void SetName(std::string name) { _name = std::move(name); }
    void SetShader(std::string shader) { _shader = std::move(shader); }
    void SetFloat(const std::string& name, float value) { _properties.SetFloat(name, value); }
    void SetColor(const std::string& name, const glm::vec4& value) { _properties.SetColor(name, value); }
    void SetVector(const std::string& name, const glm::vec3& value) { _properties.SetVector(name, value); }
    void SetTexture(const std::string& name, std::shared_ptr<Texture2D> value) { _properties.SetTexture(name, std::move(value)); }
    void SetRenderQueue(int queue) { _renderQueue = queue; }
    void SetDepthWrite(bool on) { _depthWrite = on; }
    void SetRimShader(std::string shader) { _rimShader = std::move(shader); }
    void SetCullFarSide(bool on) { _cullFarSide = on; }

    static void Reflect(TypeBuilder<Material>& t);

private:
    std::string _name;
    std::string _shader;
    int _renderQueue = GeometryQueue;
    bool _depthWrite = true;
    std::string _rimShader;
    bool _cullFarSide = false;
    MaterialPropertyBlock _properties;
};

}  // namespace Engine
