/*
 * Writes one badge's text, icon, tint, scale and place, and skips several writes that would change
 * nothing. Both SetPower overloads share _shownPower: the numeric one compares against it, the
 * text one invalidates it. The placing methods go through Rect(), which looks the transform up
 * once and keeps it.
 */
#include "screens/Planning/RegionInformationPopUp.h"

#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace TQ::UI {

void RegionInformationPopUp::SetPower(float power) {
    // A badge that was switched off still remembers its last power, so this must come before the
    // early return, or an unchanged power would leave it hidden.
    if (!gameObject()->ActiveSelf()) gameObject()->SetActive(true);
    // NaN equals nothing, so the first number, and the first one after a text, is written.
    if (power == _shownPower) return;
    _shownPower = power;
    if (auto* label = _powerText.Get()) label->SetText(Engine::Format::Apply("{0:0}", power));
}

void RegionInformationPopUp::SetPower(const std::string& power) {
    _shownPower = std::nanf("");
    if (!gameObject()->ActiveSelf()) gameObject()->SetActive(true);
    if (auto* label = _powerText.Get()) label->SetText(power);
}

void RegionInformationPopUp::SetImage(Engine::SpritePtr sprite) {
    auto* image = _image.Get();
    if (!image) return;
    image->gameObject()->SetActive(sprite != nullptr);
    if (image->GetSprite() != sprite) image->SetSprite(std::move(sprite));
}

Engine::RectTransform* RegionInformationPopUp::Rect() {
    // The badge's own rect lives as long as the badge.
    if (!_rect) _rect = Engine::RectTransform::Of(gameObject());
    return _rect;
}

void RegionInformationPopUp::SetAnchoredPosition(const glm::vec2& position) {
    if (auto* self = Rect()) self->SetAnchoredPosition(position);
}

void RegionInformationPopUp::SetColor(const glm::vec4& color) {
    if (auto* image = _image.Get(); image && image->Color() != color) image->SetColor(color);
}

void RegionInformationPopUp::SetScale(float scale) {
    if (transform().LocalScale() != glm::vec3(scale)) transform().SetLocalScale(glm::vec3(scale));
}

void RegionInformationPopUp::SetScreenPosition(const glm::vec2& screen) {
    auto* self = Rect();
    auto* parent = self ? self->ParentRect() : nullptr;
    glm::vec2 local;
    if (!self || !parent || !parent->ScreenPointToLocalPoint(screen, local)) return;
    const glm::vec4 r = parent->Rect();
    // The rect is x, y, width, height. With (0, 0, 100, 40) the middle is (50, 20), so a local
    // point (60, 30) becomes (10, 10).
    self->SetAnchoredPosition(local - glm::vec2(r.x + r.z * 0.5f, r.y + r.w * 0.5f));
}

void RegionInformationPopUp::Reflect(Engine::TypeBuilder<RegionInformationPopUp>& t) {
    t.Field("_powerText", &RegionInformationPopUp::_powerText).Field("_image", &RegionInformationPopUp::_image);
}

}  // namespace TQ::UI

ENGINE_TYPE(TQ::UI::RegionInformationPopUp, "TQ.UI.RegionInformationPopUp", Engine::Component);
