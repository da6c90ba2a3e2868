#pragma once
// Textures published under a name for every shader: a program's texture uniform of that
// name that its material leaves unset reads the named surface. The publisher owns the
// surface and withdraws the name before it goes.
#include <string>

namespace Engine {

class RenderTarget;

namespace ShaderGlobals {

void SetTexture(const std::string& name, RenderTarget* surface);
// Withdraws the name only while it still names that surface.
void ClearTexture(const std::string& name, const RenderTarget* surface);
RenderTarget* Texture(const std::string& name);

}  // namespace ShaderGlobals
}  // namespace Engine
