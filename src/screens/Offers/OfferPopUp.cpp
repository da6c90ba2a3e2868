/*
 * Fills in the widgets of the offer pop-ups and turns button presses into callbacks. The base
 * class hands the approve and reject functions to its two buttons, and a forced answer goes out
 * through the same click event, so a press and a forced answer reach the same listeners. The
 * derived pop-ups add setters that write a text, sprite or fill amount straight to a widget and
 * keep no copy of the value. A widget reference may be empty, and the setters then skip it. The
 * type registrations at the end tie each class to its name and base.
 */
#include "screens/Offers/OfferPopUp.h"

#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace TQ::UI {

Engine::Button* OfferPopUp::ApproveButton() const { return approveButton.Get(); }
Engine::Button* OfferPopUp::RejectButton() const { return rejectButton.Get(); }

// Both functions are taken by value and moved into the click events. An empty function is not
// added, as calling an empty std::function on a press would throw. A second call adds further
// listeners, so the earlier ones would run as well.
void OfferPopUp::SetUpCallbacks(Callback approve, Callback reject) {
    if (auto* b = rejectButton.Get(); b && reject) b->onClick.Add(std::move(reject));
    if (auto* b = approveButton.Get(); b && approve) b->onClick.Add(std::move(approve));
}

// Goes through the click event, so listeners that other code added to the button run too. Whether
// the button is interactable is not checked here.
void OfferPopUp::ForceApprove() {
    if (auto* b = approveButton.Get()) b->onClick.Invoke();
}

void OfferPopUp::ForceReject() {
    if (auto* b = rejectButton.Get()) b->onClick.Invoke();
}

// The strings are the reflected names and are separate from the C++ identifiers: renaming a member
// does not rename its field.
void OfferPopUp::Reflect(Engine::TypeBuilder<OfferPopUp>& t) {
    t.Field("rejectButton", &OfferPopUp::rejectButton).Field("approveButton", &OfferPopUp::approveButton);
}

void ArmyByADOfferPopUp::UpdateIncome(const std::string& text) {
    if (auto* label = _incomeText.Get()) label->SetText(text);
}

void ArmyByADOfferPopUp::Reflect(Engine::TypeBuilder<ArmyByADOfferPopUp>& t) {
    t.Field("_incomeText", &ArmyByADOfferPopUp::_incomeText);
}

void InterOfferPopUp::UpdateProgress(float fill) {
    if (auto* image = _arrowImage.Get()) image->SetFillAmount(fill);
}
void InterOfferPopUp::SetReward(const std::string& text) {
    if (auto* label = _rewardText.Get()) label->SetText(text);
}
void InterOfferPopUp::Reflect(Engine::TypeBuilder<InterOfferPopUp>& t) {
    t.Field("_arrowImage", &InterOfferPopUp::_arrowImage).Field("_rewardText", &InterOfferPopUp::_rewardText);
}

void LostRegionOfferPopUp::Initialize(const Engine::SpritePtr& attackerFlag, const Engine::SpritePtr& defenderFlag) {
    if (auto* image = _flagAttackerImage.Get()) image->SetSprite(attackerFlag);
    if (auto* image = _flagDefenderImage.Get()) image->SetSprite(defenderFlag);
}
void LostRegionOfferPopUp::Reflect(Engine::TypeBuilder<LostRegionOfferPopUp>& t) {
    t.Field("_flagAttackerImage", &LostRegionOfferPopUp::_flagAttackerImage).Field("_flagDefenderImage", &LostRegionOfferPopUp::_flagDefenderImage);
}

void SkinOfferPopUp::Initialize(const Engine::SpritePtr& flag, const std::string& countryName) {
    if (auto* image = _flagImage.Get()) image->SetSprite(flag);
    if (auto* label = _countryText.Get()) label->SetText(countryName);
}
void SkinOfferPopUp::Reflect(Engine::TypeBuilder<SkinOfferPopUp>& t) {
    t.Field("_flagImage", &SkinOfferPopUp::_flagImage).Field("_countryText", &SkinOfferPopUp::_countryText);
}

// Keeps the order and length of _buttons, so index i here is index i there. An empty reference
// becomes a null entry instead of being dropped, and callers must check for it.
std::vector<Engine::GameObject*> SkipOfferPopUp::Buttons() const {
    std::vector<Engine::GameObject*> out;
    for (const auto& b : _buttons) out.push_back(b.Get());
    return out;
}
void SkipOfferPopUp::Reflect(Engine::TypeBuilder<SkipOfferPopUp>& t) { t.Field("_buttons", &SkipOfferPopUp::_buttons); }

void SkipsTutorOfferPopup::SetFlag(const Engine::SpritePtr& flag) {
    if (auto* image = _flagImage.Get()) image->SetSprite(flag);
}
void SkipsTutorOfferPopup::Reflect(Engine::TypeBuilder<SkipsTutorOfferPopup>& t) { t.Field("_flagImage", &SkipsTutorOfferPopup::_flagImage); }

void SoftByADOfferPopUp::UpdateIncome(const std::string& text) {
    if (auto* label = _incomeText.Get()) label->SetText(text);
}
void SoftByADOfferPopUp::Reflect(Engine::TypeBuilder<SoftByADOfferPopUp>& t) { t.Field("_incomeText", &SoftByADOfferPopUp::_incomeText); }

}  // namespace TQ::UI

// The last argument repeats the direct C++ base and has to follow it if the inheritance changes.
// NoAdsOfferPopUp and SaveResetOfferPopUp are registered too, though they add no fields and
// declare no Reflect of their own.
ENGINE_TYPE(TQ::UI::OfferPopUp, "TQ.UI.OfferPopUp", Engine::Component);
ENGINE_TYPE(TQ::UI::ArmyByADOfferPopUp, "TQ.UI.ArmyByADOfferPopUp", TQ::UI::OfferPopUp);
ENGINE_TYPE(TQ::UI::InterOfferPopUp, "TQ.UI.InterOfferPopUp", TQ::UI::OfferPopUp);
ENGINE_TYPE(TQ::UI::LostRegionOfferPopUp, "TQ.UI.LostRegionOfferPopUp", TQ::UI::OfferPopUp);
ENGINE_TYPE(TQ::UI::NoAdsOfferPopUp, "TQ.UI.NoAdsOfferPopUp", TQ::UI::OfferPopUp);
ENGINE_TYPE(TQ::UI::SaveResetOfferPopUp, "TQ.UI.SaveResetOfferPopUp", TQ::UI::OfferPopUp);
ENGINE_TYPE(TQ::UI::SkinOfferPopUp, "TQ.UI.SkinOfferPopUp", TQ::UI::OfferPopUp);
ENGINE_TYPE(TQ::UI::SkipOfferPopUp, "TQ.UI.SkipOfferPopUp", TQ::UI::OfferPopUp);
ENGINE_TYPE(TQ::UI::SkipsTutorOfferPopup, "TQ.UI.SkipsTutorOfferPopup", TQ::UI::OfferPopUp);
ENGINE_TYPE(TQ::UI::SoftByADOfferPopUp, "TQ.UI.SoftByADOfferPopUp", TQ::UI::OfferPopUp);
