#pragma once
// Named float, colour, vector and texture values. A material holds one set; a renderer may
// carry a block whose values override its material's for that renderer only.
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class Texture2D;

class MaterialPropertyBlock {
public:
    bool HasFloat(std::string_view name) const { return _floats.find(name) != _floats.end(); }
    bool HasColor(std::string_view name) const { return _colors.find(name) != _colors.end(); }
    bool HasVector(std::string_view name) const { return _vectors.find(name) != _vectors.end(); }
    bool HasTexture(std::string_view name) const { return _textures.find(name) != _textures.end(); }
    // Missing values read as 0, transparent black, the zero vector and null.
    float GetFloat(std::string_view name) const;
    glm::vec4 GetColor(std::string_view name) const;
    glm::vec3 GetVector(std::string_view name) const;
    std::shared_ptr<Texture2D> GetTexture(std::string_view name) const;
    bool IsEmpty() const { return _floats.empty() && _colors.empty() && _vectors.empty() && _textures.empty(); }

    void SetFloat(const std::string& name, float value) { _floats[name] = value; }
    void SetColor(const std::string& name, const glm::vec4& value) { _colors[name] = value; }
    void SetVector(const std::string& name, const glm::vec3& value) { _vectors[name] = value; }
    void SetTexture(const std::string& name, std::shared_ptr<Texture2D> value) { _textures[name] = std::move(value); }
    void Clear();

private:
    std::map<std::string, float, std::less<>> _floats;
    std::map<std::string, glm::vec4, std::less<>> _colors;
    std::map<std::string, glm::vec3, std::less<>> _vectors;
    std::map<std::string, std::shared_ptr<Texture2D>, std::less<>> _textures;
};

}  // namespace Engine
