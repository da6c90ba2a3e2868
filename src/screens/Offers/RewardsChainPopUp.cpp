/*
 * Shows a chain of rewards that are claimed in order, one link opening the next. CreateNewLink
 * copies the template and wires the link's button, whose press runs the link's claim callbacks and
 * then its final one. The approve action reaches a link by one of two ways, depending on whether
 * the link was made before or after SetUpCallbacks. OnChainLinkClaimed moves the states along when
 * it is called; a press alone does not change them here. Links are addressed by the order of their
 * creation.
 */
#include "screens/Offers/RewardsChainPopUp.h"

#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

Engine::Button* RewardsChainLinkView::ClaimButton() const { return _claimButton.Get(); }

void RewardsChainLinkView::Wire() {
    // Both CreateNewLink and ForceClaim come through here; a second listener would run every claim
    // callback twice per press.
    if (_wired) return;
    _wired = true;
    Engine::WeakRef<RewardsChainLinkView> self(this);
    if (auto* b = _claimButton.Get()) b->onClick.Add([self] { if (auto* v = self.Get()) v->RunClaim(); });
}

void RewardsChainLinkView::RunClaim() {
    Engine::WeakRef<RewardsChainLinkView> self(this);
    // A callback may add others or tear the link down; run the ones there at the press.
    const std::vector<Action> callbacks = _claimCallbacks;
    // Copied before the callbacks run, so one that replaces or clears the final callback affects
    // only the next press.
    const Action last = _finalClaimCallback;
    for (const Action& c : callbacks)
        if (c) c();
    if (last) last();
}

void RewardsChainLinkView::SetRewardText(const std::string& text) {
    if (auto* label = _rewardText.Get()) label->SetText(text);
}

void RewardsChainLinkView::SetIcon(const Engine::SpritePtr& sprite) {
    if (auto* image = _icon.Get()) image->SetSprite(sprite);
}

void RewardsChainLinkView::AddClaimCallback(Action callback) {
    if (callback) _claimCallbacks.push_back(std::move(callback));
}

void RewardsChainLinkView::ForceClaim() {
    Wire();
    if (auto* b = _claimButton.Get()) b->onClick.Invoke();
}

// Status 0 is dimmed and not interactable, 1 can be claimed, and 2 is shown at full strength under
// the claimed mask. Only 1 leaves the group interactable.
void RewardsChainLinkView::SetStatus(int status) {
    if (auto* group = _canvasGroup.Get()) {
        group->SetInteractable(status == 1);
        group->SetAlpha(status == 0 ? 0.3f : 1.0f);
    }
    if (auto* mask = _claimedMask.Get()) mask->SetActive(status == 2);
}

void RewardsChainLinkView::Reflect(Engine::TypeBuilder<RewardsChainLinkView>& t) {
    t.Field("_claimButton", &RewardsChainLinkView::_claimButton)
        .Field("_rewardText", &RewardsChainLinkView::_rewardText)
        .Field("_icon", &RewardsChainLinkView::_icon)
        .Field("_canvasGroup", &RewardsChainLinkView::_canvasGroup)
        .Field("_claimedMask", &RewardsChainLinkView::_claimedMask);
}

RewardsChainLinkView* RewardsChainPopUp::CreateNewLink() {
    // The template is referenced by its view component, so the object that owns it is what gets
    // copied. Without a template, or without the view on the copy, an error is logged and callers
    // get null.
    RewardsChainLinkView* source = _chainLinkPrefab.Get();
    Engine::GameObject* parent = _chainLinksContainer.Get() ? _chainLinksContainer.Get()->gameObject() : gameObject();
    Engine::GameObject* made = source ? runtime().Instantiate(*source->gameObject(), parent) : nullptr;
    if (made) made->SetActive(true);
    auto* link = made ? made->GetComponent<RewardsChainLinkView>() : nullptr;
    if (!link) {
        Engine::Log::Error("The rewards chain link template holds no RewardsChainLinkView");
        return nullptr;
    }
    link->Wire();
    Engine::WeakRef<RewardsChainPopUp> self(this);
    // Reads the approve action at the time of the press, so a link made before the action is set
    // does not hold an empty copy.
    link->SetFinalClaimCallback([self] {
        if (auto* p = self.Get(); p && p->_approveCallback) p->_approveCallback();
    });
    _chainLinks.push_back(link);
    return link;
}

// An index outside the list gives null, which lets callers pass one past the end.
RewardsChainLinkView* RewardsChainPopUp::Link(int index) const {
    if (index < 0 || index >= int(_chainLinks.size())) return nullptr;
    return _chainLinks[size_t(index)];
}

void RewardsChainPopUp::UpdateReward(int index, const std::string& reward) {
    if (auto* link = Link(index)) link->SetRewardText(reward);
}

void RewardsChainPopUp::OnChainLinkClaimed(int claimedIndex) {
    if (auto* link = Link(claimedIndex)) link->SetStatus(2);
    // For the last link there is no next one: with three links, claiming index 2 asks for index 3
    // and gets null.
    if (auto* next = Link(claimedIndex + 1)) next->SetStatus(1);
}

void RewardsChainPopUp::SetUpCallbacks(Callback approve, Callback reject) {
    if (auto* b = rejectButton.Get(); b && reject) b->onClick.Add(std::move(reject));
    // Links made so far get it as a plain claim callback; later ones run the stored one last.
    for (auto* link : _chainLinks)
        if (link) {
            // Approve runs after the callbacks added so far and before those added later. The
            // final callback is cleared because it would run the stored approve a second time on
            // the same press.
            link->AddClaimCallback(approve);
            link->SetFinalClaimCallback(nullptr);
        }
    // Moved only after the loop, which still needs approve for its copies.
    _approveCallback = std::move(approve);
}

void RewardsChainPopUp::ForceApprove() {
    // Claims the first link through its click event, whatever status that link has.
    if (auto* link = Link(0)) link->ForceClaim();
}

void RewardsChainPopUp::Reflect(Engine::TypeBuilder<RewardsChainPopUp>& t) {
    t.Field("_chainLinkPrefab", &RewardsChainPopUp::_chainLinkPrefab).Field("_chainLinksContainer", &RewardsChainPopUp::_chainLinksContainer);
}

// The link view is a plain component, while the pop-up derives from the offer base and so can be
// answered like any other offer.
ENGINE_TYPE(RewardsChainLinkView, "RewardsChainLinkView", Engine::Component);
ENGINE_TYPE(RewardsChainPopUp, "RewardsChainPopUp", TQ::UI::OfferPopUp);
