/*
 * Hands out the authored links in order and ties them into a chain through their claim events. A
 * claim, from a press on a free link or from a finished purchase on a store link, runs the link's
 * callback, locks its button and raises OnOfferClaimed. The listeners added in AddNewOffer then
 * mark that link claimed and make the following one available. Button texts that mention "free"
 * are replaced by a localized string that arrives later.
 */
#include "screens/Offers/ChainOfferPopUp.h"

#include <cctype>

#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"
#include "engine/l10n/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIJson.h"
#include "framework/GlobalUtils/OwnerlessCoroutineRunner.h"
#include "framework/UI/Base/LocalizationTables.h"

namespace {

// Case-insensitive search for "free" anywhere in the text: "Get it FREE" matches at offset 7, and
// so does a longer word such as "Freedom".
bool ContainsFree(const std::string& text) {
    static const std::string free = "free";
    if (text.size() < free.size()) return false;
    for (size_t i = 0; i + free.size() <= text.size(); ++i) {
        size_t k = 0;
        while (k < free.size() && char(std::tolower((unsigned char)text[i + k])) == free[k]) ++k;
        if (k == free.size()) return true;
    }
    return false;
}

}  // namespace

bool ChainOfferLinkView::IsInteractable() const {
    auto* b = _claimButton.Get();
    return b && b->Interactable();
}

Engine::GameObject* ChainOfferLinkView::ButtonObject() const {
    auto* b = _claimButton.Get();
    return b ? b->gameObject() : nullptr;
}

void ChainOfferLinkView::Wire() {
    if (_wired) return;
    _wired = true;
    // The listener holds a weak reference, so a press that comes after the view is gone does
    // nothing.
    Engine::WeakRef<ChainOfferLinkView> self(this);
    if (auto* b = _claimButton.Get()) b->onClick.Add([self] { if (auto* v = self.Get()) v->ClaimOffer(); });
}

void ChainOfferLinkView::SetRewardText(const std::string& text) {
    if (auto* label = _rewardText.Get()) label->SetText(text);
}

void ChainOfferLinkView::SetClaimButtonStyle(bool asStorePurchase, const std::string& buttonText) {
    const Engine::SpritePtr& style = asStorePurchase ? _enabledIAPOfferButtonStyle : _enabledFreeOfferButtonStyle;
    if (auto* b = _claimButton.Get()) {
        if (auto* image = b->image()) image->SetSprite(style);
        Engine::SpriteState state = b->GetSpriteState();
        // All three states get the same sprite, so hovering, pressing or selecting the button
        // keeps the chosen style.
        state.highlightedSprite = style;
        state.pressedSprite = style;
        state.selectedSprite = style;
        b->SetSpriteState(state);
    }
    if (auto* glow = _buttonGlow.Get()) glow->SetColor(asStorePurchase ? _enabledIAPOfferGlowColor : _enabledFreeOfferGlowColor);
    if (ContainsFree(buttonText)) {
        Engine::Component* host = OwnerlessCoroutineRunner::Instance();
        if (!host) host = this;
        // A look-up still running from an earlier call is stopped, so that only the newest one
        // writes the label.
        if (_lookUp) host->StopSequence(_lookUp);
        Engine::WeakRef<ChainOfferLinkView> self(this);
        _lookUp = host->StartSequence(Engine::Localization::WhenDone(
            Engine::Localization::GetLocalizedStringAsync(LocalizationTables::TextLocalization, "[Free]"),
            [self](const std::string& text) {
                if (auto* v = self.Get()) {
                    v->_lookUp = 0;
                    // With no translation the key itself is shown, so the button is not left
                    // blank.
                    if (auto* label = v->_claimButtonText.Get()) label->SetText(text.empty() ? "[Free]" : text);
                }
            }));
    } else {
        // A pending "[Free]" look-up would otherwise finish later and overwrite the text set here.
        if (_lookUp) {
            Engine::Component* host = OwnerlessCoroutineRunner::Instance();
            (host ? host : this)->StopSequence(_lookUp);
            _lookUp = 0;
        }
        if (auto* label = _claimButtonText.Get()) label->SetText(buttonText);
    }
    // From here on this decides whether a press claims the link, see ClaimOffer.
    _iapOffer = asStorePurchase;
}

void ChainOfferLinkView::SetStatus(int status) {
    // Any other status is ignored and the link keeps its present look. Status 2, for example,
    // locks the button, hides the glow, hides the _disableOnPurchase objects and shows the
    // _enableOnPurchase ones; 0 locks the button but leaves the unpurchased look.
    if (status < 0 || status > 2) return;
    if (auto* b = _claimButton.Get()) b->SetInteractable(status == 1);
    if (auto* glow = _buttonGlow.Get()) glow->gameObject()->SetActive(status == 1);
    for (auto& o : _disableOnPurchase)
        if (auto* g = o.Get()) g->SetActive(status != 2);
    for (auto& o : _enableOnPurchase)
        if (auto* g = o.Get()) g->SetActive(status == 2);
}

void ChainOfferLinkView::Claim() {
    // The callback runs before the chain moves on: the next link becomes available only in the
    // event below.
    if (_claimCallback) _claimCallback();
    if (auto* b = _claimButton.Get()) b->SetInteractable(false);
    OnOfferClaimed.Invoke(this);
}

// Goes straight to Claim, because ClaimOffer turns store links away.
void ChainOfferLinkView::OnIAPPurchaseSucceeeded() { Claim(); }

void ChainOfferLinkView::ClaimOffer() {
    // A store link is claimed by its purchase, not by the press.
    if (_iapOffer) return;
    Claim();
}

void ChainOfferLinkView::Reflect(Engine::TypeBuilder<ChainOfferLinkView>& t) {
    t.Field("_rewardText", &ChainOfferLinkView::_rewardText)
        .Field("_claimButton", &ChainOfferLinkView::_claimButton)
        .Field("_claimButtonText", &ChainOfferLinkView::_claimButtonText)
        .Field("_buttonGlow", &ChainOfferLinkView::_buttonGlow)
        .Field("_disableOnPurchase", &ChainOfferLinkView::_disableOnPurchase)
        .Field("_enableOnPurchase", &ChainOfferLinkView::_enableOnPurchase)
        .Field("_enabledFreeOfferButtonStyle", &ChainOfferLinkView::_enabledFreeOfferButtonStyle)
        .Field("_enabledIAPOfferButtonStyle", &ChainOfferLinkView::_enabledIAPOfferButtonStyle)
        .Field("_enabledFreeOfferGlowColor", &ChainOfferLinkView::_enabledFreeOfferGlowColor)
        .Field("_enabledIAPOfferGlowColor", &ChainOfferLinkView::_enabledIAPOfferGlowColor);
}

ChainOfferLinkView* ChainOfferPopUp::AddNewOffer() {
    // The number of links in use is also the index of the next one. A missing link returns before
    // the push, so the count stays and another call tries the same index.
    const size_t index = _chainViewsInUse.size();
    ChainOfferLinkView* link = index < _chainOfferLinkViews.size() ? _chainOfferLinkViews[index].Get() : nullptr;
    if (!link) {
        Engine::Log::Error("The chain offer pop-up has no link at index " + std::to_string(index));
        return nullptr;
    }
    link->Wire();
    Engine::WeakRef<ChainOfferLinkView> weak(link);
    // The first link has no predecessor to unlock it, and no status is set here, so the caller
    // gives each link its starting status.
    if (index > 0)
        if (auto* previous = _chainViewsInUse.back())
            previous->OnOfferClaimed.Add([weak](ChainOfferLinkView*) { if (auto* v = weak.Get()) v->SetStatus(1); });
    link->OnOfferClaimed.Add([weak](ChainOfferLinkView*) { if (auto* v = weak.Get()) v->SetStatus(2); });
    _chainViewsInUse.push_back(link);
    return link;
}

ChainOfferLinkView* ChainOfferPopUp::GetViewInUse(int index) const {
    // Checked while still signed: -1 cast to size_t would become a huge index.
    if (index < 0 || index >= int(_chainViewsInUse.size())) return nullptr;
    return _chainViewsInUse[size_t(index)];
}

// Only the authored links are registered; the list of links in use is filled by AddNewOffer.
void ChainOfferPopUp::Reflect(Engine::TypeBuilder<ChainOfferPopUp>& t) {
    t.Field("_chainOfferLinkViews", &ChainOfferPopUp::_chainOfferLinkViews);
}

ENGINE_TYPE(ChainOfferLinkView, "ChainOfferLinkView", Engine::Component);
ENGINE_TYPE(ChainOfferPopUp, "ChainOfferPopUp", TQ::UI::OfferPopUp);
