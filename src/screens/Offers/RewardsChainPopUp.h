#pragma once
// The daily rewards chain: links unlocked one after the other; a press on a link runs the
// offer's claim callbacks, then the queue's approve action. Link status: 0 locked,
// 1 available, 2 claimed.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Sprite.h"
#include "screens/Offers/OfferPopUp.h"

namespace Engine {
class CanvasGroup;
class RectTransform;
}  // namespace Engine

class RewardsChainLinkView : public Engine::Component {
public:
    using Action = std::function<void()>;

    Engine::Button* ClaimButton() const;
    void SetRewardText(const std::string& text);
    void SetIcon(const Engine::SpritePtr& sprite);
    // Claim callbacks run in the order added, each press.
    void AddClaimCallback(Action callback);
    // Runs after every claim callback, whenever those were added.
    void SetFinalClaimCallback(Action callback) { _finalClaimCallback = std::move(callback); }
    void ForceClaim();
    void SetStatus(int status);

    void Wire();
    void Awake() override { Wire(); }
    static void Reflect(Engine::TypeBuilder<RewardsChainLinkView>& t);

private:
    void RunClaim();

    Engine::Ref<Engine::Button> _claimButton;
    Engine::Ref<Engine::Label> _rewardText;
    Engine::Ref<Engine::Image> _icon;
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    Engine::Ref<Engine::GameObject> _claimedMask;
    std::vector<Action> _claimCallbacks;
    Action _finalClaimCallback;
    bool _wired = false;
};

class RewardsChainPopUp : public TQ::UI::OfferPopUp {
public:
    const std::vector<RewardsChainLinkView*>& Links() const { return _chainLinks; }

    RewardsChainLinkView* CreateNewLink();
    void UpdateReward(int index, const std::string& reward);
    void OnChainLinkClaimed(int claimedIndex);
    void SetUpCallbacks(Callback approve, Callback reject) override;
    void ForceApprove() override;

    static void Reflect(Engine::TypeBuilder<RewardsChainPopUp>& t);

private:
    RewardsChainLinkView* Link(int index) const;

    // A switched-off link inside the pop-up that every link is copied from.
    Engine::Ref<RewardsChainLinkView> _chainLinkPrefab;
    Engine::Ref<Engine::RectTransform> _chainLinksContainer;
    std::vector<RewardsChainLinkView*> _chainLinks;
    Callback _approveCallback;
};
