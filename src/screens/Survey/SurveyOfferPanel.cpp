/*
 * Keeps an offer's object on or off from two independent flags, and fills its price and payment
 * buttons. Show and Hide set one flag, SetVisible sets the other, and all three end in Refresh,
 * which switches the object by both together; Show alone therefore opens nothing until
 * SetVisible(true) has been called. Show may be repeated to renew the price, and widgets that are
 * not bound are skipped.
 */
#include "screens/Survey/SurveyOfferPanel.h"

#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

namespace TQ::UI {

Engine::Button* InspectionPanel::InspectButton() const { return _inspectButton.Get(); }
Engine::Button* InspectionPanel::AdInspectButton() const { return _ADinspectButton.Get(); }
Engine::Button* InspectionPanel::CloseButton() const { return _closeButton.Get(); }

void InspectionPanel::Show(const std::string& cost, bool canPay) {
    _showState = true;
    for (auto& ref : _inspectionCostText)
        if (auto* label = ref.Get()) label->SetText(cost + _coinSymbol);
    if (auto* inspect = _inspectButton.Get()) inspect->SetInteractable(canPay);
    if (auto* ad = _ADinspectButton.Get()) ad->gameObject()->SetActive(!canPay);
    Refresh();
}

void InspectionPanel::Hide() {
    _showState = false;
    Refresh();
}

void InspectionPanel::SetVisible(bool visible) {
    _visibleState = visible;
    Refresh();
}

void InspectionPanel::SetScreenPosition(const glm::vec2& screen) {
    auto* self = Engine::RectTransform::Of(gameObject());
    auto* parent = self ? self->ParentRect() : nullptr;
    glm::vec2 local;
    // When the point cannot be converted, the panel stays where it was.
    if (!self || !parent || !parent->ScreenPointToLocalPoint(screen, local)) return;
    const glm::vec4 r = parent->Rect();
    // The anchored position counts from the parent's centre, so the centre is subtracted. With a
    // parent rect of x 0, y 0, width 800, height 600, a local point (500, 300) gives (100, 0).
    self->SetAnchoredPosition(local - glm::vec2(r.x + r.z * 0.5f, r.y + r.w * 0.5f));
}

void InspectionPanel::SetInspectionCallback(std::function<void(bool)> callback) {
    auto* inspect = _inspectButton.Get();
    auto* ad = _ADinspectButton.Get();
    // Old listeners go before the null check, so an empty callback leaves both buttons without
    // any.
    if (inspect) inspect->onClick.Clear();
    if (ad) ad->onClick.Clear();
    if (!callback) return;
    if (inspect) inspect->onClick.Add([callback] { callback(false); });
    if (ad) ad->onClick.Add([callback] { callback(true); });
}

void InspectionPanel::SetCloseCallback(std::function<void()> callback) {
    auto* close = _closeButton.Get();
    if (!close) return;
    close->onClick.Clear();
    if (callback) close->onClick.Add(std::move(callback));
}

void InspectionPanel::Refresh() {
    // SetActive runs only on a real change, which keeps repeated SetVisible calls cheap.
    if (gameObject()->ActiveSelf() != Active()) gameObject()->SetActive(Active());
}

void InspectionPanel::Reflect(Engine::TypeBuilder<InspectionPanel>& t) {
    t.Field("_coinSymbol", &InspectionPanel::_coinSymbol)
        .Field("_closeButton", &InspectionPanel::_closeButton)
        .Field("_inspectButton", &InspectionPanel::_inspectButton)
        .Field("_ADinspectButton", &InspectionPanel::_ADinspectButton)
        .Field("_inspectionCostText", &InspectionPanel::_inspectionCostText);
}

}  // namespace TQ::UI

ENGINE_TYPE(TQ::UI::InspectionPanel, "TQ.UI.InspectionPanel", Engine::Component, TQ::UI::IUIElementType);
