#include "screens/Offers/OfferPopUp.h"

#include "engine/core/TypeReflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

namespace TQ::UI {

Engine::Button* OfferPopUp::ApproveButton() const { return approveButton.Get(); }
Engine::Button* OfferPopUp::RejectButton() const { return rejectButton.Get(); }

void OfferPopUp::SetUpCallbacks(Callback approve, Callback reject) {
    if (auto* b = rejectButton.Get(); b && reject) b->onClick.Add(std::move(reject));
    if (auto* b = approveButton.Get(); b && approve) b->onClick.Add(std::move(approve));
}

void OfferPopUp::ForceApprove() {
    if (auto* b = approveButton.Get()) b->onClick.Invoke();
}

void OfferPopUp::ForceReject() {
    if (auto* b = rejectButton.Get()) b->onClick.Invoke();
}

void OfferPopUp::Reflect(Engine::TypeBuilder<OfferPopUp>& t) {
    t.Field("rejectButton", &OfferPopUp::rejectButton).Field("approveButton", &OfferPopUp::approveButton);
}

void ArmyByADOfferPopUp::UpdateIncome(const std::string& text) {
    if (auto* label = _incomeText.Get()) label->SetText(text);
}

void ArmyByADOfferPopUp::Reflect(Engine::TypeBuilder<ArmyByADOfferPopUp>& t) {
    t.Field("_incomeText", &ArmyByADOfferPopUp::_incomeText);
}

}  // namespace TQ::UI

ENGINE_TYPE(TQ::UI::OfferPopUp, "TQ.UI.OfferPopUp", Engine::Component);
ENGINE_TYPE(TQ::UI::ArmyByADOfferPopUp, "TQ.UI.ArmyByADOfferPopUp", TQ::UI::OfferPopUp);
