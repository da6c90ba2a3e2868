/*
 * Draws a sprite, or a flat colour from the white texture, as one quad or, for a partial radial
 * fill, as a fan. Populate works in the rect's local space: it shrinks the area to the sprite's
 * aspect if asked, cuts it to the fill amount, derives the uvs and only then converts points to
 * screen pixels. The override sprite, when set, wins in sizing and drawing alike.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/TypeReflection.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIJson.h"

ENGINE_TYPE(Engine::Image, "Engine.Image", Engine::Graphic);

namespace Engine {

NLOHMANN_JSON_SERIALIZE_ENUM(ImageType, {{ImageType::Simple, "Simple"}, {ImageType::Filled, "Filled"}})
NLOHMANN_JSON_SERIALIZE_ENUM(FillMethod, {{FillMethod::Horizontal, "Horizontal"},
                                          {FillMethod::Vertical, "Vertical"},
                                          {FillMethod::Radial360, "Radial360"}})

void Image::Reflect(TypeBuilder<Image>& t) {
    // The hook runs the loaded amount through the setter, since the field itself is bound without
    // the 0..1 clamp.
    t.Field("_sprite", &Image::_sprite)
        .Field("_type", &Image::_type)
        .Field("_fillMethod", &Image::_fillMethod)
        .Field("_fillOrigin", &Image::_fillOrigin)
        .Field("_fillClockwise", &Image::_fillClockwise)
        .Field("_fillAmount", &Image::_fillAmount)
        .Field("_preserveAspect", &Image::_preserveAspect)
        .Custom([](Image& img, const Json&) { img.SetFillAmount(img._fillAmount); });
}

void Image::SetFillAmount(float amount) { _fillAmount = std::clamp(amount, 0.0f, 1.0f); }

void Image::SetNativeSize() {
    const SpritePtr& s = ActiveSprite();
    RectTransform* r = Rect();
    if (!s || !r) return;
    r->SetSizeWithCurrentAnchors(RectAxis::Horizontal, s->Size().x);
    r->SetSizeWithCurrentAnchors(RectAxis::Vertical, s->Size().y);
}

float Image::PreferredSize(int axis) const {
    const SpritePtr& s = ActiveSprite();
    return s ? s->Size()[axis] : 0.0f;
}

void Image::Populate(UIDrawContext& ctx) const {
    RectTransform* rect = Rect();
    if (!rect) return;
    if (_type == ImageType::Filled && _fillAmount <= 0.0f) return;
    glm::vec4 r = rect->Rect();
    const SpritePtr& sprite = ActiveSprite();
    const SpriteTexture* tex = sprite ? sprite->Texture() : SpriteTexture::White().get();
    glm::vec2 uv0 = sprite ? sprite->UvMin() : glm::vec2(0.5f);
    glm::vec2 uv1 = sprite ? sprite->UvMax() : glm::vec2(0.5f);
    // The size checks keep the divisions below from hitting zero. A 200x100 rect with a square
    // sprite gives w = 100; the spare 100 is split by the pivot, so pivot 0.5 moves x by 50.
    if (_preserveAspect && sprite && sprite->Size().x > 0 && sprite->Size().y > 0 && r.z > 0 && r.w > 0) {
        float aspect = sprite->Size().x / sprite->Size().y;
        if (r.z / r.w > aspect) {
            float w = r.w * aspect;
            r.x += (r.z - w) * rect->Pivot().x;
            r.z = w;
        } else {
            float h = r.z / aspect;
            r.y += (r.w - h) * rect->Pivot().y;
            r.w = h;
        }
    }
    std::uint32_t col = UIDrawList::Pack(DrawColor(ctx.alpha));
    // Local point and its uv (uv y runs down the texture, local y up the rect).
    auto uvAt = [&](glm::vec2 p) {
        // Fractions are taken over r, not the cut edges, so a partial fill crops the sprite
        // instead of squeezing it; a zero-sized side maps to 0.
        float fx = r.z != 0 ? (p.x - r.x) / r.z : 0.0f;
        float fy = r.w != 0 ? (p.y - r.y) / r.w : 0.0f;
        return glm::vec2(uv0.x + (uv1.x - uv0.x) * fx, uv1.y + (uv0.y - uv1.y) * fy);
    };
    float x0 = r.x, y0 = r.y, x1 = r.x + r.z, y1 = r.y + r.w;
    if (_type == ImageType::Filled && _fillAmount < 1.0f) {
        // At 0.25 a 200 wide rect from x = 0 keeps 0..50, or 150..200 with origin 1. Other origins
        // act like 0.
        float f = _fillAmount;
        if (_fillMethod == FillMethod::Horizontal) {
            if (_fillOrigin == 1) x0 = x1 - r.z * f;
            else x1 = x0 + r.z * f;
        } else if (_fillMethod == FillMethod::Vertical) {
            if (_fillOrigin == 1) y0 = y1 - r.w * f;
            else y1 = y0 + r.w * f;
        } else {
            // A fan from the centre, sweeping from the top through the corners it passes.
            glm::vec2 c((x0 + x1) * 0.5f, (y0 + y1) * 0.5f);
            float hw = r.z * 0.5f, hh = r.w * 0.5f;
            float sweep = f * 2.0f * std::numbers::pi_v<float>;
            // Angle from straight up to the top-right corner, pi/4 in a square; the four angles
            // ascend, so the fan's points stay in order.
            float corner = std::atan2(hw, hh);
            float corners[4] = {corner, std::numbers::pi_v<float> - corner, std::numbers::pi_v<float> + corner,
                                2.0f * std::numbers::pi_v<float> - corner};
            auto boundary = [&](float a) {
                glm::vec2 d(std::sin(a), std::cos(a));
                if (!_fillClockwise) d.x = -d.x;
                // Distance along d to the nearer side; 1e9 stands in for a side that d runs
                // parallel to.
                float t = std::min(std::abs(d.x) > 1e-6f ? hw / std::abs(d.x) : 1e9f,
                                   std::abs(d.y) > 1e-6f ? hh / std::abs(d.y) : 1e9f);
                return c + d * t;
            };
            // At most 7 are used: centre, start, four corners and the end. Half a square takes 5,
            // as only two corners lie below pi.
            glm::vec2 pts[8], uvs[8];
            int n = 0;
            pts[n++] = c;
            pts[n++] = boundary(0);
            for (float a : corners)
                if (a < sweep) pts[n++] = boundary(a);
            pts[n++] = boundary(sweep);
            for (int i = 0; i < n; ++i) {
                // Must come first: the next line overwrites the local point.
                uvs[i] = uvAt(pts[i]);
                pts[i] = ToScreen(ctx, pts[i]);
            }
            ctx.list.Fan(tex, pts, uvs, n, col);
            return;
        }
    }
    glm::vec2 local[4] = {{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};
    glm::vec2 p[4], uv[4];
    for (int i = 0; i < 4; ++i) {
        uv[i] = uvAt(local[i]);
        p[i] = ToScreen(ctx, local[i]);
    }
    ctx.list.Quad(tex, p, uv, col);
}

}  // namespace Engine
