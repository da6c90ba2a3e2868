#pragma once
// The pre-interstitial pop-up: when the scheduler asks for an interstitial, it waits for an
// empty offer queue in a white-listed game state (checked once per check time and at every
// state change), then counts down on the pop-up. At the end the interstitial is shown and
// the reward (income per second times the multiplier) paid, whether or not an ad could be
// shown. A rewarded ad meanwhile drops the pending interstitial; a purchase of the pop-up's
// own product hides it with no interstitial, a failed one completes it. Results for other
// products change nothing.
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/TypeRegistry.h"
#include "framework/Economy/Base/BigNumber.h"
#include "framework/Economy/Currency/ResourceType.h"
#include "framework/EntitySystem/IEntityComponentDestroy.h"
#include "framework/EntitySystem/IEntityComponentInit.h"
#include "framework/EntitySystem/IEntityComponentUpdate.h"

namespace TQ::Gameplay::Base {
class IQueueTracker;
}
namespace TQ::Gameplay::Controllers {
class IncomeHandler;
}
namespace TQ::UI {
class InterstitialPopUp;
}

namespace TQ::SDK {

class ADSInterstitialManager;

class InterstitialPopUpView : public Engine::Object,
                              public IEntityComponentInit,
                              public IEntityComponentUpdate,
                              public IEntityComponentDestroy {
public:
    static constexpr float ParkedTimer = 99999;

    InterstitialPopUpView() = default;
    ~InterstitialPopUpView() override;

    // Queries
    bool Requested() const { return _requested; }
    bool Shown() const { return _shown; }
    float Timer() const { return _timer; }
    float Progress() const;
    const Gameplay::Base::BigNumber& Reward() const { return _reward; }
    const std::string& PurchaseProduct() const { return _purchaseProduct; }

    // Tests: the data the scene carries.
    void Configure(Gameplay::Currency::ResourceType rewardType, float incomeMultiplier, float showTime,
                   std::string purchaseProduct);
    void SetPopUp(UI::InterstitialPopUp* popUp) { _popUp = popUp; }

    void Initialize(EntitySystem& system) override;
    void Update(float delta, EntitySystem& system) override;
    void Destroy() override;

    static void Reflect(Engine::TypeBuilder<InterstitialPopUpView>& t);

private:
    void OnRequested();
    void OnPurchaseResult(const std::string& sku, bool success);
    void Check();
    void Complete();
    void Hide();
    void Unsubscribe();

    std::string _queueName = "OfferSystem";
    Gameplay::Currency::ResourceType _rewardType = Gameplay::Currency::ResourceType::Soft;
    float _incomeMultiplier = 30;
    float _showTime = 5;
    float _checkTime = 1;
    std::string _purchaseProduct;

    bool _requested = false;
    bool _shown = false;
    float _timer = ParkedTimer;
    float _checkTimer = 1;
    Gameplay::Base::BigNumber _reward;
    Gameplay::Base::IQueueTracker* _queue = nullptr;
    UI::InterstitialPopUp* _popUp = nullptr;
    Gameplay::Controllers::IncomeHandler* _income = nullptr;
    ADSInterstitialManager* _scheduler = nullptr;
    Engine::ListenerId _purchaseListener = 0;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace TQ::SDK
