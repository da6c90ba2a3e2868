/*
 * Shows a country's name at a screen point and passes its two buttons on to handlers set from
 * outside. Awake wires the buttons to Click and Close, which look up the handlers when pressed, so
 * these can be set or replaced after Awake.
 */
#include "screens/Battle/LastCountryPopUP.h"

#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

namespace TQ::UI {

void LastCountryPopUP::Awake() {
    // The listeners hold a weak reference, so a click after the pop-up is destroyed does nothing.
    Engine::WeakRef<LastCountryPopUP> self(this);
    if (auto* b = _button.Get()) b->onClick.Add([self] { if (auto* p = self.Get()) p->Click(); });
    if (auto* b = _closeButton.Get()) b->onClick.Add([self] { if (auto* p = self.Get()) p->Close(); });
}

void LastCountryPopUP::SetName(const std::string& name) {
    if (auto* label = _countryNameText.Get()) label->SetText(name);
}

void LastCountryPopUP::SetVisible(bool visible) { gameObject()->SetActive(visible); }

void LastCountryPopUP::SetScreenPosition(const glm::vec2& screen) {
    auto* self = gameObject()->GetComponent<Engine::RectTransform>();
    auto* parent = self ? self->ParentRect() : nullptr;
    glm::vec2 local;
    if (!self || !parent || !parent->ScreenPointToLocalPoint(screen, local)) return;
    // Measured from the anchor reference point in the parent, wherever the template anchors
    // the pop-up, so its pivot lands on the point.
    const glm::vec4 r = parent->Rect();
    // The point between the anchors that the pivot selects, as a fraction of the parent. With both
    // anchors at (0, 1) and a parent rect of (-400, -300, 800, 600) it lies at (-400, 300), so the
    // local point (0, 0) gives the anchored position (400, -300).
    const glm::vec2 anchor = self->AnchorMin() + (self->AnchorMax() - self->AnchorMin()) * self->Pivot();
    self->SetAnchoredPosition(local - glm::vec2(r.x + r.z * anchor.x, r.y + r.w * anchor.y));
}

void LastCountryPopUP::Click() {
    // Calling an empty std::function would throw.
    if (OnClicked) OnClicked();
}

void LastCountryPopUP::Close() {
    if (OnClosed) OnClosed();
}

void LastCountryPopUP::Reflect(Engine::TypeBuilder<LastCountryPopUP>& t) {
    t.Field("_countryNameText", &LastCountryPopUP::_countryNameText)
        .Field("_button", &LastCountryPopUP::_button)
        .Field("_closeButton", &LastCountryPopUP::_closeButton);
}

}  // namespace TQ::UI

ENGINE_TYPE(TQ::UI::LastCountryPopUP, "TQ.UI.LastCountryPopUP", Engine::Component, TQ::UI::IUIElementType);
