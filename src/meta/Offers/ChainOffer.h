#pragma once
// A one-time chain of packs worked through in order: each link grants a few currency amounts
// and is free or sold in the store; claiming a link makes the next available. The statuses
// live in the save store by each link's identity and the chain never starts again. Opened
// from a HUD button shown once the player country holds more than six regions.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Sprite.h"
#include "framework/Economy/Base/BigNumber.h"
#include "framework/Economy/Currency/ResourceType.h"
#include "framework/EntitySystem/IEntityComponentInit.h"
#include "framework/EntitySystem/IEntityComponentUpdate.h"
#include "meta/Analytics/IAnalyticEventsTracker.h"
#include "meta/Offers/OfferBase.h"
#include "world/Countries/ICountry.h"

class ChainOfferPopUp;
class ChainOfferLinkView;

namespace Engine {
class Button;
}
namespace TQ::Gameplay::Controllers {
class PlayerCountryHandler;
}
namespace TQ::UI {
class RewardListPanel;
}

class ChainOfferData {
public:
    static constexpr const char* StatusKey = "ChainOffer{0}Status";
    static constexpr const char* UnreadablePrice = "???$";

    struct ChainOfferLinkReward {
        TQ::Gameplay::Currency::ResourceType ResourceType = TQ::Gameplay::Currency::ResourceType::Soft;
        TQ::Gameplay::Base::BigNumber ResourceAmount;
        Engine::SpritePtr ResourceIcon;
        std::string ResourceIconCode = "<SPRITE=0>";
    };
    struct ChainOfferLink {
        std::vector<ChainOfferLinkReward> Rewards;
        std::string IAPToken;

        bool IsIAP() const { return !IAPToken.empty(); }
        // The sum over the rewards of the currency's number and the amount's mantissa
        // rounded to the nearest whole number (halves to even).
        int Identity() const;
        // 0 locked, 1 available, 2 claimed; absent reads 0.
        int Status() const;
        void MarkAsUnlocked() const;
        void MarkAsClaimed() const;
        // Each reward's amount and icon code, joined by "+".
        std::string RewardText() const;
        // "Free", or the store's price and currency; "???$" (logged) when it cannot be read.
        std::string GetIAPPriceAsString() const;
    };

    std::vector<ChainOfferLink> _chainOfOffers;

    static std::string KeyOf(int identity);
    // The status shown: the stored one, the first link available while never claimed.
    int StatusAt(int index) const;
    bool HasUnclaimedRewards() const;
    const ChainOfferLink* GetDataAtIndex(int index) const;
    // Fills the pop-up's link views; claimAttempt runs with the index of a claimed link.
    void SetupPopUp(ChainOfferPopUp& popUp, std::function<void(int)> claimAttempt);
    // Pays link index's rewards and shows them in the reward list.
    void ClaimOffer(int index, TQ::UI::RewardListPanel* rewardListPanel) const;
    // Store links whose price is not read yet, or could not be read, try again.
    void RefreshStorePrices(ChainOfferPopUp& popUp);
    // The set-up ran before the store was ready: no store price has been read yet.
    bool PricesPending() const { return _pricesPending; }
    // Drops the purchase listeners the pop-up set-up made.
    void ReleasePurchaseListeners();
    ~ChainOfferData();

private:
    // A purchase button on the link's button.
    bool WireStoreLink(ChainOfferLinkView& view, const ChainOfferLink& link);
    // A successful purchase of exactly the link's product claims it.
    void ListenToPurchases(ChainOfferLinkView& view, const ChainOfferLink& link);

    std::vector<Engine::ListenerId> _purchaseListeners;
    std::vector<bool> _storeWired;
    bool _pricesPending = false;
};

class ChainOffer : public TQ::Offers::OfferBase,
                   public IEntityComponentInit,
                   public IEntityComponentUpdate,
                   public TQ::Analytics::IAnalyticEventsTracker {
public:
    static constexpr int RegionsToShow = 6;

    std::string Name() const override { return "ChainOffer"; }
    ChainOfferData& Data() { return _data; }
    Engine::Button* OpenButton() const { return _openButton.Get(); }
    Engine::GameObject* AttentionMark() const { return _showButtonAttentionMark.Get(); }
    void SetOpenButton(Engine::Button* button, Engine::GameObject* attentionMark);

    void Initialize(EntitySystem& system) override;
    void Update(float delta, EntitySystem& system) override;
    void OpenOfferPopUp();
    void ClaimOffer(int index);
    bool TryApproveOffer() override { return false; }
    bool TryRejectOffer() override { return true; }

    AnalyticEvent& OnAnaliticsEventSendingRequested() override { return _analytics; }

    static void Reflect(Engine::TypeBuilder<ChainOffer>& t);

protected:
    void OnCreatePopUp(TQ::UI::OfferPopUp& popUp) override;

private:
    bool EnoughRegions() const;
    void SetButtonShown(bool shown);

    ChainOfferData _data;
    Engine::Ref<Engine::Button> _openButton;
    Engine::Ref<Engine::GameObject> _showButtonAttentionMark;
    Engine::Button* _boundButton = nullptr;
    TQ::UI::RewardListPanel* _rewardListPanel = nullptr;
    TQ::Gameplay::Controllers::PlayerCountryHandler* _playerCountryHandler = nullptr;
    std::shared_ptr<ICountry> _playerCountry;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    AnalyticEvent _analytics;

public:
    ~ChainOffer() override { *_alive = false; }
};
