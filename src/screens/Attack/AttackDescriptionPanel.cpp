/*
 * Writes power and flag into a small badge and moves it to a screen point. The setters skip a
 * widget reference that is unset and work whether or not the badge is showing; Show and Hide
 * switch the object itself, whose active flag is the only record of being shown.
 */
#include "screens/Attack/AttackDescriptionPanel.h"

#include "engine/core/Format.h"
#include "engine/core/TypeReflection.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/scene/GameObject.h"
#include "framework/UI/Base/LocalizationTables.h"

namespace TQ::UI {

void AttackDescriptionPanel::SetPower(int power) {
    std::string text = Engine::Localization::GetLocalizedString(LocalizationTables::TextLocalization, _powerTextString);
    // The text is looked up again on each call, so a language change appears with the next
    // SetPower. A text of "Power" and a power of 120 give "Power 120".
    if (auto* label = _powerText.Get()) label->SetText(Engine::Format::Apply("{0} {1}", text, power));
}

void AttackDescriptionPanel::SetFlag(Engine::SpritePtr flag) {
    if (auto* image = _flagImage.Get()) image->SetSprite(std::move(flag));
}

void AttackDescriptionPanel::Show(const glm::vec2& screen) {
    if (!gameObject()->ActiveSelf()) gameObject()->SetActive(true);
    auto* self = Engine::RectTransform::Of(gameObject());
    auto* parent = self ? self->ParentRect() : nullptr;
    glm::vec2 local;
    // The object is already on here, so when the point cannot be converted the badge shows at its
    // previous position.
    if (!self || !parent || !parent->ScreenPointToLocalPoint(screen, local)) return;
    const glm::vec4 r = parent->Rect();
    // Moves the origin from the parent's pivot to its middle, which suits a badge anchored there.
    // For a parent 200 wide with its pivot on the left edge, r.x is 0 and the middle 100, so a
    // local x of 150 becomes 50.
    self->SetAnchoredPosition(local - glm::vec2(r.x + r.z * 0.5f, r.y + r.w * 0.5f));
}

void AttackDescriptionPanel::Hide() {
    if (gameObject()->ActiveSelf()) gameObject()->SetActive(false);
}

bool AttackDescriptionPanel::IsShown() const { return gameObject()->ActiveSelf(); }

void AttackDescriptionPanel::Reflect(Engine::TypeBuilder<AttackDescriptionPanel>& t) {
    t.Field("_powerTextString", &AttackDescriptionPanel::_powerTextString)
        .Field("_flagImage", &AttackDescriptionPanel::_flagImage)
        .Field("_powerText", &AttackDescriptionPanel::_powerText);
}

}  // namespace TQ::UI

ENGINE_TYPE(TQ::UI::AttackDescriptionPanel, "TQ.UI.AttackDescriptionPanel", Engine::Component, TQ::UI::IUIElementType);
