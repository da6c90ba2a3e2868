#pragma once
// Draws a sprite as a textured quad in the 3D scene, centred on the object. Its size in
// world units is the sprite's pixel size over PixelsPerUnit, times the object's scale.
// The quad lies in the object's local x-y plane and reads unmirrored to a camera that
// looks along the object's Forward(); a billboard takes the camera's rotation instead, so
// it always faces the camera. The window build blends it over the opaque scene; headless
// runs keep the state only.
#include <glm/glm.hpp>

#include <array>

#include "engine/render/DrawableMark.h"
#include "engine/scene/Component.h"
#include "engine/ui/Sprite.h"

namespace Engine {

class Camera;

class SpriteRenderer : public Component {
public:
    struct Quad {
        // Bottom left, bottom right, top right, top left as the viewer sees them.
        std::array<glm::vec3, 4> corners;
        std::array<glm::vec2, 4> uvs;  // texture uv, v down from the texture's top
    };

    const SpritePtr& GetSprite() const { return _sprite; }
    glm::vec4 Color() const { return _color; }
    float PixelsPerUnit() const { return _pixelsPerUnit; }
    bool Billboard() const { return _billboard; }
    bool FlipX() const { return _flipX; }
    bool FlipY() const { return _flipY; }
    // Width and height in world units before the object's scale; zero without a sprite.
    glm::vec2 Size() const;
    // The quad in world space as seen through the camera (the camera matters for billboards only).
    Quad WorldQuad(const Camera* camera) const;
    // Whether the window build draws it: enabled, active, with a sprite of some size.
    bool Visible() const;

    void SetSprite(SpritePtr sprite) { _sprite = std::move(sprite); }
    void SetColor(const glm::vec4& color) { _color = color; }
    void SetPixelsPerUnit(float ppu) { _pixelsPerUnit = ppu > 0.0f ? ppu : 100.0f; }
    void SetBillboard(bool on) { _billboard = on; }
    void SetFlipX(bool on) { _flipX = on; }
    void SetFlipY(bool on) { _flipY = on; }

    static void Reflect(TypeBuilder<SpriteRenderer>& t);

private:
    SpritePtr _sprite;
    glm::vec4 _color{1.0f};
    float _pixelsPerUnit = 100.0f;
    bool _billboard = false;
    bool _flipX = false;
    bool _flipY = false;
    DrawableMark _mark;
};

}  // namespace Engine
