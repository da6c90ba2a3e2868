/*
 * Works out the size, visibility and world-space corners of a sprite quad. Size() turns pixels
 * into world units and both other queries build on it: a sprite of 200 by 100 pixels at 100 pixels
 * per unit is 2 by 1. Without a sprite the size is zero, so the quad shrinks to a point and does
 * not count as visible.
 */
#include "engine/render/SpriteRenderer.h"

#include <utility>

#include "engine/core/TypeReflection.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UIJson.h"

namespace Engine {

glm::vec2 SpriteRenderer::Size() const {
    if (!_sprite) return glm::vec2(0.0f);
    return _sprite->Size() / _pixelsPerUnit;
}

bool SpriteRenderer::Visible() const {
    glm::vec2 s = Size();
    return IsActiveAndEnabled() && _sprite && _sprite->Texture() && s.x > 0.0f && s.y > 0.0f;
}

// The camera may be null; a billboard then falls back to the object's own rotation. Flips swap
// texture coordinates and leave the corners and their winding alone.
SpriteRenderer::Quad SpriteRenderer::WorldQuad(const Camera* camera) const {
    const Transform& t = transform();
    glm::quat rotation = _billboard && camera ? camera->transform().Rotation() : t.Rotation();
    glm::vec2 half = Size() * 0.5f * glm::vec2(t.LossyScale());
    // A viewer looking along +z sees -x on its right.
    glm::vec3 right = rotation * glm::vec3(-half.x, 0.0f, 0.0f);
    glm::vec3 up = rotation * glm::vec3(0.0f, half.y, 0.0f);
    glm::vec3 c = t.Position();
    Quad q;
    q.corners = {c - right - up, c + right - up, c + right + up, c - right + up};
    glm::vec2 lo = _sprite ? _sprite->UvMin() : glm::vec2(0.0f);
    glm::vec2 hi = _sprite ? _sprite->UvMax() : glm::vec2(1.0f);
    float left = lo.x, rightU = hi.x, top = lo.y, bottom = hi.y;
    if (_flipX) std::swap(left, rightU);
    if (_flipY) std::swap(top, bottom);
    // v grows downwards in the texture, so the bottom corners take the larger v.
    q.uvs = {glm::vec2(left, bottom), glm::vec2(rightU, bottom), glm::vec2(rightU, top), glm::vec2(left, top)};
    return q;
}

// The custom step passes the stored pixels per unit through its setter, which turns zero or less
// into 100, so Size() has no zero divisor.
void SpriteRenderer::Reflect(TypeBuilder<SpriteRenderer>& t) {
    t.Field("_sprite", &SpriteRenderer::_sprite)
        .Field("_color", &SpriteRenderer::_color)
        .Field("_pixelsPerUnit", &SpriteRenderer::_pixelsPerUnit)
        .Field("_billboard", &SpriteRenderer::_billboard)
        .Field("_flipX", &SpriteRenderer::_flipX)
        .Field("_flipY", &SpriteRenderer::_flipY)
        .Custom([](SpriteRenderer& r, const Json&) { r.SetPixelsPerUnit(r._pixelsPerUnit); });
}

}  // namespace Engine

ENGINE_TYPE(Engine::SpriteRenderer, "Engine.SpriteRenderer", Engine::Component);
