#pragma once
// Beside a Camera: the render layers it draws (its culling mask) and, when given a size,
// the off-screen surface it draws into instead of the window. A UI image shows that
// surface through SurfaceSprite(): headless the sprite's texture stays clear, the window
// build shows the drawn surface in its place. A camera without this draws every layer
// to the window.
#include <cstdint>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/render/DrawableMark.h"
#include "engine/render/RenderTarget.h"
#include "engine/scene/Component.h"
#include "engine/ui/Sprite.h"

namespace Engine {

class Camera;

class CameraOutput : public Component {
public:
    static constexpr std::uint32_t Everything = 0xFFFFFFFFu;
    // The mask of that camera: its output's, else Everything.
    static std::uint32_t MaskOf(const Camera& camera);

    std::uint32_t CullingMask() const { return _cullingMask; }
    bool Draws(int layer) const { return layer >= 0 && layer < 32 && (_cullingMask >> layer) & 1u; }
    void SetCullingMask(std::uint32_t mask) { _cullingMask = mask; }

    // Pixel size of the surface; zero when the camera draws to the window.
    glm::ivec2 TargetSize() const { return _targetSize; }
    void SetTargetSize(glm::ivec2 size);
    // The surface, made at the target size; null when drawing to the window.
    RenderTarget* Target();
    // A sprite over the surface's stand-in texture, for UI images; null without a target.
    SpritePtr SurfaceSprite();
    // The surface's extra attachments (depth, normals), for a texture others read.
    void SetTargetAttachments(unsigned attachments);
    // The colour attachment's format and filter; 8-bit RGBA, bilinear unless set.
    void SetTargetFormat(RenderTarget::ColorFormat format, FilterMode filter);

    // Replacement rendering: each drawn material's value of the shader tag (say "RenderType"
    // "Opaque") picks the replacement shader's program of that tag value; materials whose
    // value it has no program for are not drawn. An empty shader draws as usual.
    const std::string& ReplacementShader() const { return _replacementShader; }
    const std::string& ReplacementTag() const { return _replacementTag; }
    void SetReplacementShader(std::string shader, std::string tag) {
        _replacementShader = std::move(shader);
        _replacementTag = std::move(tag);
    }

    static void Reflect(TypeBuilder<CameraOutput>& t);

private:
    std::uint32_t _cullingMask = Everything;
    glm::ivec2 _targetSize{0, 0};
    unsigned _targetAttachments = RenderTarget::Color;
    RenderTarget::ColorFormat _targetFormat = RenderTarget::ColorFormat::ARGB32;
    FilterMode _targetFilter = FilterMode::Bilinear;
    std::string _replacementShader, _replacementTag;
    std::unique_ptr<RenderTarget> _target;
    SpritePtr _surface;
    DrawableMark _mark;
};

}  // namespace Engine
