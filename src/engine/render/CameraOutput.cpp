/*
 * Resolves which layers a camera draws and manages the off-screen surface it may draw into. The
 * setters store the size, format and attachments, and Target() builds the surface from them when
 * first asked, so they can be set in any order beforehand. SurfaceSprite() goes through Target()
 * first, then keeps one clear sprite until the size changes.
 */
#include "engine/render/CameraOutput.h"

#include <algorithm>
#include <vector>

#include "engine/core/TypeReflection.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

namespace Engine {

std::uint32_t CameraOutput::MaskOf(const Camera& camera) {
    const auto* output = camera.GetComponent<CameraOutput>();
    return output ? output->_cullingMask : Everything;
}

void CameraOutput::SetTargetSize(glm::ivec2 size) {
    // Negative sides become 0, so (-5, 300) is stored as (0, 300), which Target() treats as no
    // surface.
    size = glm::max(size, glm::ivec2(0));
    if (size == _targetSize) return;
    _targetSize = size;
    if (_target) _target->Resize(size.x, size.y);
    // The sprite's texture was made at the old size, so the next SurfaceSprite() call makes
    // another.
    _surface.reset();
}

RenderTarget* CameraOutput::Target() {
    if (_targetSize.x <= 0 || _targetSize.y <= 0) return nullptr;
    if (!_target) {
        _target = std::make_unique<RenderTarget>(_targetSize.x, _targetSize.y, _targetAttachments);
        _target->SetFormat(_targetFormat);
        _target->SetFilter(_targetFilter);
    }
    return _target.get();
}

void CameraOutput::SetTargetFormat(RenderTarget::ColorFormat format, FilterMode filter) {
    _targetFormat = format;
    _targetFilter = filter;
    if (_target) {
        _target->SetFormat(format);
        _target->SetFilter(filter);
    }
}

void CameraOutput::SetTargetAttachments(unsigned attachments) {
    attachments |= RenderTarget::Color;
    if (attachments == _targetAttachments) return;
    _targetAttachments = attachments;
    // Attachments are handed over at construction, so the target is rebuilt by the next Target()
    // call; pointers returned earlier are no longer valid.
    _target.reset();
}

SpritePtr CameraOutput::SurfaceSprite() {
    if (!Target()) return nullptr;
    if (!_surface) {
        std::vector<unsigned char> clear(size_t(_targetSize.x) * size_t(_targetSize.y) * 4, 0);
        _surface = Sprite::FromTexture(gameObject() ? gameObject()->Name() : "surface",
                                       std::make_shared<SpriteTexture>(_targetSize.x, _targetSize.y, std::move(clear)));
    }
    return _surface;
}

void CameraOutput::Reflect(TypeBuilder<CameraOutput>& t) {
    t.Custom([](CameraOutput& o, const Json& j) {
        // The mask as a number, or as the list of layers drawn.
        if (auto it = j.find("_cullingMask"); it != j.end()) {
            // Going through 64 bits lets both -1 and 4294967295 end up as every layer.
            if (it->is_number_unsigned() || it->is_number_integer()) o._cullingMask = std::uint32_t(it->get<std::int64_t>());
            else if (it->is_array()) {
                // A list replaces the whole mask: [0, 3] gives 1 + 8 = 9. Numbers outside 0 to 31
                // are skipped, since the shift needs a valid bit.
                o._cullingMask = 0;
                for (const auto& layer : *it)
                    if (layer.is_number_integer() && layer.get<int>() >= 0 && layer.get<int>() < 32) o._cullingMask |= 1u << layer.get<int>();
            }
        }
        if (auto it = j.find("_targetSize"); it != j.end() && it->is_array() && it->size() == 2)
            o.SetTargetSize({(*it)[0].get<int>(), (*it)[1].get<int>()});
    });
}

}  // namespace Engine

ENGINE_TYPE(Engine::CameraOutput, "Engine.CameraOutput", Engine::Component);
