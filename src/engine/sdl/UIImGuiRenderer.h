#pragma once
#include <cstdint>
// Draws the UI canvases in the window: each frame it lays out every canvas, builds the
// UI draw list and copies it into Dear ImGui's background draw list, with the widget
// textures uploaded to OpenGL once (again when their pixels change). It registers itself
// as a frame renderer when the window build is linked; Order is its place among them.
namespace Engine {

class UIImGuiRenderer {
public:
    static constexpr int Order = 100;
    // Uploaded textures (tests).
    static int TextureCount();
    // Images of that stand-in texture show this GL texture instead (a camera's drawn
    // surface, rows bottom up); 0 forgets it.
    static void ShowSurface(std::uint64_t textureId, unsigned glTexture);
};

}  // namespace Engine
