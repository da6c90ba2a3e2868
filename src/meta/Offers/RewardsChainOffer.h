/*
 * Splits the feature in two: RewardsChainData holds the configured links and reads and writes the
 * saved progress, while RewardsChainOffer owns that data by value and ties it to the show button,
 * the ad request and the analytics. The offer passes the pop-up and the income handler into each
 * call, so the data class keeps no pointer to either. The selected index links the two: a view's
 * click sets it and the offer's approval reads it.
 */
#pragma once
// A daily chain of rewards, each bought with one rewarded ad and claimed strictly in order;
// every calendar day the chain starts again from its first link. Soft-currency pieces
// scale with the income. Opened from a HUD button shown above two regions.
#include <string>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/ui/Sprite.h"
#include "framework/Economy/Base/BigNumber.h"
#include "framework/Economy/Currency/ResourceType.h"
#include "framework/EntitySystem/IEntityComponentInit.h"
#include "framework/EntitySystem/IEntityComponentUpdate.h"
#include "gameplay/Services/IRewardADRequestable.h"
#include "meta/Analytics/IAnalyticEventsTracker.h"
#include "meta/Offers/OfferBase.h"
#include "world/Countries/ICountry.h"

class RewardsChainPopUp;

namespace Engine {
class Button;
}
namespace TQ::Gameplay::Controllers {
class IncomeHandler;
class PlayerCountryHandler;
}  // namespace TQ::Gameplay::Controllers
namespace TQ::UI {
class RewardListPanel;
}

class RewardsChainData {
public:
    // Read together with LastActivityKey: the stored index counts only when the stored date is
    // today's.
    static constexpr const char* ActiveRewardKey = "RewardsChainActiveReward";
    static constexpr const char* LastActivityKey = "RewardsChainLastActivity";

    struct RewardChainLinkPiece {
        TQ::Gameplay::Currency::ResourceType ResourceType = TQ::Gameplay::Currency::ResourceType::Soft;
        // A factor for soft currency, so 2 at an income of 50 pays 100; for other types 2 pays 2.
        TQ::Gameplay::Base::BigNumber ResourceMultiplicator;
        Engine::SpritePtr ResourceIcon;
        std::string ResourceIconCode;
    };
    struct RewardChainLink {
        Engine::SpritePtr Icon;
        std::vector<RewardChainLinkPiece> Rewards;
    };

    // The order is the claim order, and positions serve as indices for the views and in the save,
    // so reordering links shifts the meaning of stored progress.
    std::vector<RewardChainLink> _chainOfRewards;
    // Stays -1 until a link is pressed, which keeps TryApproveOffer from requesting an ad.
    int SelectedRewardLinkIndex = -1;

    static int ActiveReward();
    // Soft currency: multiplier x income; any other currency: the multiplier itself.
    static TQ::Gameplay::Base::BigNumber Amount(const RewardChainLinkPiece& piece, const TQ::Gameplay::Controllers::IncomeHandler* income);
    // Each piece's amount and icon code on a line, every line after the first led by "+".
    static std::string LinkText(const RewardChainLink& link, const TQ::Gameplay::Controllers::IncomeHandler* income);

    void SetupPopUp(RewardsChainPopUp& popUp, const TQ::Gameplay::Controllers::IncomeHandler* income, bool& lastChainLinkClaimed);
    void UpdateRewards(RewardsChainPopUp& popUp, const TQ::Gameplay::Controllers::IncomeHandler* income);
    // True when the claimed link was the last.
    bool ClaimSelectedReward(RewardsChainPopUp& popUp, TQ::UI::RewardListPanel* rewardList,
                             const TQ::Gameplay::Controllers::IncomeHandler* income);
    // Relies on SetupPopUp having reset an index left from another day.
    bool HasUnclaimedRewards() const { return ActiveReward() < int(_chainOfRewards.size()); }
};

class RewardsChainOffer : public TQ::Offers::OfferBase,
                          public IEntityComponentInit,
                          public IEntityComponentUpdate,
                          public TQ::SDK::IRewardADRequestable,
                          public TQ::Offers::IOfferInterrupter,
                          public TQ::Analytics::IAnalyticEventsTracker {
public:
    static constexpr const char* Placement = "rewards_chain_offer";
    // Compared with a strict "greater than", so 2 regions are not enough and the button needs 3.
    static constexpr int RegionsToShow = 2;

    std::string Name() const override { return "RewardsChainOffer"; }
    RewardsChainData& Data() { return _data; }
    bool LastChainLinkClaimed() const { return _lastChainLinkClaimed; }
    Engine::Button* ShowButton() const { return _showButton.Get(); }
    Engine::GameObject* AttentionMark() const { return _showButtonAttentionMark.Get(); }
    void SetShowButton(Engine::Button* button, Engine::GameObject* attentionMark);

    void Initialize(EntitySystem& system) override;
    void Update(float delta, EntitySystem& system) override;
    // The show button's action.
    void Open();
    bool TryApproveOffer() override;
    // Rejecting changes no saved state, so the same link can be claimed later.
    bool TryRejectOffer() override { return true; }

    RewardADRequestEvent& OnRewardADRequest() override { return _onRewardADRequest; }
    Engine::Event<std::type_index>& OnInterruptOfferByType() override { return _onInterrupt; }
    AnalyticEvent& OnAnaliticsEventSendingRequested() override { return _analytics; }

    static void Reflect(Engine::TypeBuilder<RewardsChainOffer>& t);

private:
    // Null when there is no offer object or it is of another type; callers must check.
    RewardsChainPopUp* View() const;
    bool EnoughRegions() const;
    void SetButtonShown(bool shown);

    RewardsChainData _data;
    Engine::Ref<Engine::Button> _showButton;
    Engine::Ref<Engine::GameObject> _showButtonAttentionMark;
    // Used only to compare addresses in Initialize, not to reach the button.
    Engine::Button* _boundButton = nullptr;
    TQ::UI::RewardListPanel* _rewardListPanel = nullptr;
    TQ::Gameplay::Controllers::IncomeHandler* _incomeHandler = nullptr;
    TQ::Gameplay::Controllers::PlayerCountryHandler* _playerCountryHandler = nullptr;
    // Null until the player has a country; EnoughRegions then answers false.
    std::shared_ptr<ICountry> _playerCountry;
    // Once true, it stops Update from showing the button again.
    bool _lastChainLinkClaimed = false;
    RewardADRequestEvent _onRewardADRequest;
    Engine::Event<std::type_index> _onInterrupt;
    AnalyticEvent _analytics;
};
