#pragma once
// Pays soft currency for the time since the previous start of the game scene, once per
// start: income per second x share of the maximum wait x maximum minutes x a fixed factor.
// The player takes it plain, multiplied for a rewarded ad or for hard currency; the reward
// list shows it and its closing pays it through the queue's reject.
#include <string>

#include "engine/ui/Sprite.h"
#include "framework/Economy/Base/BigNumber.h"
#include "framework/EntitySystem/IEntityComponentInit.h"
#include "gameplay/Services/IRewardADRequestable.h"
#include "meta/Offers/OfferBase.h"

class OfflineSoftIncomePopUp;

namespace TQ::Gameplay::Controllers {
class IncomeHandler;
}
namespace TQ::UI {
class RewardListPanel;
}

class OfflineSoftIncomeOffer : public TQ::Offers::OfferBase,
                               public IEntityComponentInit,
                               public TQ::SDK::IRewardADRequestable,
                               public TQ::Offers::IOfferInterrupter {
public:
    static constexpr const char* LastActivityKey = "offlineSoftIncomeLastActivity";
    static constexpr const char* Placement = "offline_soft_income_offer";

    std::string Name() const override { return "OfflineSoftIncomeOffer"; }
    // Soft currency before the multiplier, computed anew from the current income.
    TQ::Gameplay::Base::BigNumber RewardBase() const;
    float RewardAwaitProgress() const { return _rewardAwaitProgress; }
    int Multiplicator() const { return _multiplicator; }

    void Initialize(EntitySystem& system) override;
    bool TryApproveOffer() override;
    bool TryRejectOffer() override;
    // Shows the offer as if half the maximum wait had passed (a testing aid).
    void FakeShow();

    RewardADRequestEvent& OnRewardADRequest() override { return _onRewardADRequest; }
    Engine::Event<std::type_index>& OnInterruptOfferByType() override { return _onInterrupt; }

    static void Reflect(Engine::TypeBuilder<OfflineSoftIncomeOffer>& t);

protected:
    void OnCreatePopUp(TQ::UI::OfferPopUp& popUp) override;

private:
    OfflineSoftIncomePopUp* PopUpView() const;
    void ShowWith(float progress);
    void ShowRewardList();
    static void StoreNow();

    float _staticMultiplicator = 0.5f;
    int _adsMultiplicator = 2;
    int _hardCurrencyMultiplicator = 3;
    int _hardCurrencyMultiplyPrice = 20;
    int _minRewardAwaitTimeInMinutes = 10;
    int _maxRewardAwaitTimeInMinutes = 120;
    Engine::SpritePtr _softCurrencyIcon;
    TQ::UI::RewardListPanel* _rewardListPanel = nullptr;
    TQ::Gameplay::Controllers::IncomeHandler* _incomeHandler = nullptr;
    float _rewardAwaitProgress = 0.0f;
    int _multiplicator = 1;
    Engine::ListenerId _panelListener = 0;
    bool _listening = false;
    RewardADRequestEvent _onRewardADRequest;
    Engine::Event<std::type_index> _onInterrupt;
};
