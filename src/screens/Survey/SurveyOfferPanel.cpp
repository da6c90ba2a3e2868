#include "screens/Survey/SurveyOfferPanel.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/core/TypeReflection.h"

namespace TQ::UI {

namespace {
void AddListener(Engine::Button* button, std::function<void()> callback) {
    if (!button) return;
    button->onClick.Add([callback = std::move(callback)] {
        if (callback) callback();
    });
}
}  // namespace

bool InspectionOfferPanel::IsShown() const { return gameObject()->ActiveSelf(); }

std::string InspectionOfferPanel::PriceText() const {
    auto* label = _priceText.Get();
    return label ? label->Text() : std::string();
}

void InspectionOfferPanel::Show(const std::string& price) {
    if (auto* label = _priceText.Get()) label->SetText(price);
    gameObject()->SetActive(true);
}

void InspectionOfferPanel::Hide() { gameObject()->SetActive(false); }

void InspectionOfferPanel::RegisterPayCallback(std::function<void()> callback) { AddListener(_payButton.Get(), std::move(callback)); }

void InspectionOfferPanel::RegisterAdCallback(std::function<void()> callback) { AddListener(_adButton.Get(), std::move(callback)); }

void InspectionOfferPanel::Reflect(Engine::TypeBuilder<InspectionOfferPanel>& t) {
    t.Field("_priceText", &InspectionOfferPanel::_priceText)
        .Field("_payButton", &InspectionOfferPanel::_payButton)
        .Field("_adButton", &InspectionOfferPanel::_adButton);
}

}  // namespace TQ::UI

ENGINE_TYPE(TQ::UI::InspectionOfferPanel, "TQ.UI.InspectionOfferPanel", Engine::Component, TQ::UI::IUIElementType);
