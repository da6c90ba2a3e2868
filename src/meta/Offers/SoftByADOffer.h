#pragma once
// After enough big spends of one currency (each leaving at most (1 - share) of the balance
// before it), offers a part of the last balance back for a rewarded ad.
#include "engine/core/Event.h"
#include "framework/Economy/Base/BigNumber.h"
#include "framework/Economy/Currency/ResourceValue.h"
#include "framework/EntitySystem/IEntityComponentInit.h"
#include "gameplay/Services/IRewardADRequestable.h"
#include "meta/Offers/OfferBase.h"

namespace TQ::Gameplay::Currency {
class Wallet;
}
namespace TQ::UI {
class RewardListPanel;
}

class SoftByADOffer : public TQ::Offers::OfferBase, public IEntityComponentInit, public TQ::SDK::IRewardADRequestable {
public:
    using BigNumber = TQ::Gameplay::Base::BigNumber;
    static constexpr const char* Placement = "soft_by_ad_offer";

    SoftByADOffer() = default;
    SoftByADOffer(const SoftByADOffer&) = delete;
    SoftByADOffer& operator=(const SoftByADOffer&) = delete;
    // The wallet outlives the scene: its listener goes with the offer.
    ~SoftByADOffer() override;

    std::string Name() const override { return "SoftByADOffer"; }
    void Initialize(EntitySystem& system) override;
    // One wallet change: counts a big spend, requests the offer at the required count.
    void OnWalletChanged(TQ::Gameplay::Currency::Wallet& wallet);
    bool TryApproveOffer() override;
    bool TryRejectOffer() override { return true; }
    RewardADRequestEvent& OnRewardADRequest() override { return _onRewardADRequest; }

    const BigNumber& CurrencyToAdd() const { return _currencyToAdd; }
    int CurrentSpents() const { return _currentSpents; }

    static void Reflect(Engine::TypeBuilder<SoftByADOffer>& t);

private:
    void Pay();

    TQ::Gameplay::Currency::ResourceValue _currency;
    int _spentsRequired = 3;
    float _percentFromPurchase = 0.5f;
    float _percentToIncome = 1.5f;

    BigNumber _currencyToAdd;
    BigNumber _lastSoftCurrency;
    TQ::UI::RewardListPanel* _rewardListPanel = nullptr;
    int _currentSpents = 0;
    bool _initialized = false;
    RewardADRequestEvent _onRewardADRequest;
    TQ::Gameplay::Currency::Wallet* _wallet = nullptr;
    Engine::ListenerId _walletListener = 0;
};
