#pragma once
// The pre-interstitial offer: when the scheduler asks for an interstitial, it queues a
// pop-up that counts down and then approves itself, showing the interstitial and paying
// income times a multiplier. A purchase result counts only while this offer is on screen
// and only for a product sold inside its own pop-up.
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "framework/Economy/Base/BigNumber.h"
#include "framework/Economy/Currency/ResourceType.h"
#include "framework/EntitySystem/IEntityComponentInit.h"
#include "framework/EntitySystem/IEntityComponentUpdate.h"
#include "meta/Offers/OfferBase.h"

namespace TQ::Gameplay::Controllers {
class IncomeHandler;
}
namespace TQ::SDK {
class ADSInterstitialManager;
}

class InterOffer : public TQ::Offers::OfferBase, public IEntityComponentInit, public IEntityComponentUpdate {
public:
    using BigNumber = TQ::Gameplay::Base::BigNumber;

    InterOffer() = default;
    InterOffer(const InterOffer&) = delete;
    InterOffer& operator=(const InterOffer&) = delete;
    // The purchase results outlive the scene: the listener goes with the offer.
    ~InterOffer() override;

    std::string Name() const override { return "InterOffer"; }
    void Initialize(EntitySystem& system) override;
    void Update(float delta, EntitySystem& system) override;
    // The scheduler asks for an interstitial.
    void InterstitialRequested();
    void PurchaseResult(const std::string& sku, bool success);
    // Every showing counts down from the full show time: an entry queued by a second request
    // would otherwise come up with the spent timer and approve itself at once.
    void Show() override;
    bool TryApproveOffer() override;
    bool TryRejectOffer() override { return true; }

    float Timer() const { return _timer; }
    const BigNumber& InterIncome() const { return _interIncome; }
    // Set-up from code (tests): the authored data.
    void Configure(TQ::Gameplay::Currency::ResourceType rewardType, float incomeMultiplier, float showTime);

    static void Reflect(Engine::TypeBuilder<InterOffer>& t);

private:
    bool OnScreen() const;
    bool SoldInPopUp(const std::string& sku) const;

    TQ::Gameplay::Currency::ResourceType _rewardType = TQ::Gameplay::Currency::ResourceType::Soft;
    float _incomeMultiplier = 1;
    float _showTime = 5;

    float _timer = 0;
    BigNumber _interIncome;
    TQ::Gameplay::Controllers::IncomeHandler* _incomeHandler = nullptr;
    TQ::SDK::ADSInterstitialManager* _interstitialManager = nullptr;
    Engine::ListenerId _purchaseListener = 0;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
