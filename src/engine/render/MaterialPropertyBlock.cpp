/*
 * Looks up named values in four separate maps, one per value type, so the same name can hold a
 * float and a colour at once. Absent names yield a zero default, which a stored zero looks just
 * like.
 */
#include "engine/render/MaterialPropertyBlock.h"

#include "engine/render/Texture2D.h"

namespace Engine {

float MaterialPropertyBlock::GetFloat(std::string_view name) const {
    auto it = _floats.find(name);
    return it == _floats.end() ? 0.0f : it->second;
}

glm::vec4 MaterialPropertyBlock::GetColor(std::string_view name) const {
    auto it = _colors.find(name);
    return it == _colors.end() ? glm::vec4(0.0f) : it->second;
}

glm::vec3 MaterialPropertyBlock::GetVector(std::string_view name) const {
    auto it = _vectors.find(name);
    return it == _vectors.end() ? glm::vec3(0.0f) : it->second;
}

// A null result may also be a stored null; HasTexture tells the two apart.
std::shared_ptr<Texture2D> MaterialPropertyBlock::GetTexture(std::string_view name) const {
    auto it = _textures.find(name);
    return it == _textures.end() ? nullptr : it->second;
}

void MaterialPropertyBlock::Clear() {
    _floats.clear();
    _colors.clear();
    _vectors.clear();
    _textures.clear();
}

}  // namespace Engine
