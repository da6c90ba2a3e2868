/*
 * Keeps one process-wide table from names to surfaces, which it points to but does not own.
 * Publishing a name again replaces its surface, and publishing null removes the name.
 */
#include "engine/render/ShaderGlobals.h"

#include <unordered_map>

namespace Engine::ShaderGlobals {
namespace {

std::unordered_map<std::string, RenderTarget*>& Textures() {
    static std::unordered_map<std::string, RenderTarget*> textures;
    return textures;
}

}  // namespace

void SetTexture(const std::string& name, RenderTarget* surface) {
    if (surface) Textures()[name] = surface;
    else Textures().erase(name);
}

void ClearTexture(const std::string& name, const RenderTarget* surface) {
    auto it = Textures().find(name);
    // If another surface has since taken the name, the earlier publisher's withdrawal leaves it in
    // place.
    if (it != Textures().end() && it->second == surface) Textures().erase(it);
}

RenderTarget* Texture(const std::string& name) {
    auto it = Textures().find(name);
    return it == Textures().end() ? nullptr : it->second;
}

}  // namespace Engine::ShaderGlobals
