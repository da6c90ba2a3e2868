/*
 * Puts a countdown between the scheduler's request and the interstitial. OnRequested fixes the
 * reward and marks the request, Check opens the pop-up once the queue and game state permit, and
 * Update counts down to Complete, which hides it, asks the scheduler for the ad and pays the
 * reward. A rewarded ad or a successful purchase ends the process with neither. Initialize has to
 * connect these parts first, and all of them share _requested, _shown and _timer.
 */
#include "services/SDK/InterstitialPopUpView.h"

#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"
#include "framework/Economy/Base/IQueueTracker.h"
#include "framework/Economy/Currency/Resource.h"
#include "framework/Economy/Currency/Wallet.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/GameStateSystem/GameStateHandler.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "framework/UI/Base/UIService.h"
#include "gameplay/Controllers/Economy/IncomeHandler.h"
#include "gameplay/Services/Neighbours.h"
#include "screens/Rewards/InterstitialPopUp.h"
#include "services/Ads/RewardADManager.h"
#include "services/InApps/PurchaseManager.h"
#include "services/SDK/ADSInterstitialManager.h"

namespace TQ::SDK {

using TQ::Gameplay::Services::FindNeighbour;
using Vostrand::InApps::PurchaseManager;

InterstitialPopUpView::~InterstitialPopUpView() { Unsubscribe(); }

void InterstitialPopUpView::Destroy() { Unsubscribe(); }

// Runs from both Destroy and the destructor; the second time the listener id is already zero.
// Clearing the flag silences the handlers that stay subscribed elsewhere.
void InterstitialPopUpView::Unsubscribe() {
    *_alive = false;
    if (_purchaseListener) PurchaseManager::e_onPurchaseResult.Remove(_purchaseListener);
    _purchaseListener = 0;
}

void InterstitialPopUpView::Configure(Gameplay::Currency::ResourceType rewardType, float incomeMultiplier, float showTime,
                                      std::string purchaseProduct) {
    _rewardType = rewardType;
    _incomeMultiplier = incomeMultiplier;
    _showTime = showTime;
    _purchaseProduct = std::move(purchaseProduct);
}

// With a show time of 5 and 2 seconds left this is 1 - 2/5 = 0.6. A show time of zero counts as
// complete, which avoids the division.
float InterstitialPopUpView::Progress() const { return _showTime > 0 ? 1.0f - _timer / _showTime : 1.0f; }

void InterstitialPopUpView::Initialize(EntitySystem& system) {
    SystemHandler* systems = system.Systems();
    if (!_popUp)
        if (auto* ui = systems ? systems->GetSystemOfType<TQ::UI::UIService>() : nullptr)
            _popUp = ui->GetElementByType<TQ::UI::InterstitialPopUp>();
    std::weak_ptr<bool> alive = _alive;
    auto live = [alive] {
        auto a = alive.lock();
        return a && *a;
    };
    if (_popUp) {
        // The product is captured by value, so the pop-up's callback does not depend on this view
        // still existing.
        std::string product = _purchaseProduct;
        _popUp->RegisterPurchaseCallback([product] { PurchaseManager::BuyProduct(product); });
    }
    _scheduler = FindNeighbour<ADSInterstitialManager>(systems);
    if (_scheduler) _scheduler->OnInterstitialRequested += [this, live] { if (live()) OnRequested(); };
    else Engine::Log::Error("InterstitialPopUpView: no interstitial scheduler");
    if (auto* broker = FindNeighbour<RewardADManager>(systems))
        broker->OnRewardShown += [this, live](int) {
            if (!live()) return;
            // Drops a request that is still waiting as well as an open pop-up, so no interstitial
            // follows the rewarded ad from this request.
            _requested = false;
            Hide();
        };
    GameStates::GameStateHandler::Subscribe(systems, [this, live](const std::string&) {
        // Each state change restarts the check delay, so the pop-up does not open in the moment a
        // state is entered.
        if (live()) _checkTimer = _checkTime;
    });
    _purchaseListener = PurchaseManager::e_onPurchaseResult.Add(
        [this, live](const std::string& sku, bool success) { if (live()) OnPurchaseResult(sku, success); });
    _income = FindNeighbour<Gameplay::Controllers::IncomeHandler>(systems);
    if (systems)
        for (auto* tracker : SystemHandlerExtension::GetEntitiesOfType<Gameplay::Base::IQueueTracker>(*systems))
            if (tracker->QueueName() == _queueName) {
                _queue = tracker;
                break;
            }
    _checkTimer = _checkTime;
}

void InterstitialPopUpView::OnRequested() {
    _timer = _showTime;
    // The reward is fixed now, and Complete pays this same amount even if the income changes
    // during the countdown. An income of 200 with multiplier 2 gives 400; without an income
    // handler it is zero.
    _reward = _income ? _income->Income() * Gameplay::Base::BigNumber(_incomeMultiplier) : Gameplay::Base::BigNumber(0.0f);
    if (_popUp) {
        auto resource = Gameplay::Currency::Resource::GetResource(_rewardType);
        _popUp->SetReward(_reward.ToString() + (resource ? resource->Icon() : std::string()));
    }
    _requested = true;
}

// A request that cannot open yet stays marked and is tried again after _checkTime. A missing queue
// counts as empty, a missing scheduler prevents opening.
void InterstitialPopUpView::Check() {
    const bool queueEmpty = !_queue || _queue->QueueLength() == 0;
    if (_requested && queueEmpty && _scheduler && _scheduler->InWhiteListState()) {
        // Set even without a pop-up element, so the countdown and the interstitial still take
        // place.
        _shown = true;
        if (_popUp) {
            _popUp->UpdateProgress(Progress());
            _popUp->Show();
        }
        _requested = false;
    }
}

void InterstitialPopUpView::Update(float delta, EntitySystem&) {
    _checkTimer -= delta;
    if (_checkTimer < 0) {
        Check();
        _checkTimer = _checkTime;
    }
    // _timer runs only while the pop-up is open, so waiting for the queue does not shorten the
    // countdown.
    if (!_shown) return;
    _timer -= delta;
    if (_popUp) _popUp->UpdateProgress(Progress());
    if (_timer > 0) return;
    _timer = ParkedTimer;
    Complete();
}

void InterstitialPopUpView::Hide() {
    _shown = false;
    if (_popUp) _popUp->Hide();
}

void InterstitialPopUpView::Complete() {
    _requested = false;
    // Hiding first clears _shown, so a purchase result arriving while the ad is being requested is
    // ignored by OnPurchaseResult.
    Hide();
    if (_scheduler) _scheduler->ShowInterstitial();
    // Paid when the countdown ends, without waiting for the orchestrator to report a display.
    if (auto* wallet = Gameplay::Currency::Wallet::Instance()) wallet->Add(_rewardType, _reward);
}

void InterstitialPopUpView::OnPurchaseResult(const std::string& sku, bool success) {
    // Results for other products, or arriving while the pop-up is closed, change nothing here.
    if (!_shown || sku != _purchaseProduct) return;
    // A failed purchase acts like an elapsed countdown: the interstitial is requested at once and
    // the reward paid. A successful one closes the pop-up without either.
    if (!success) {
        _timer = ParkedTimer;
        Complete();
        return;
    }
    _requested = false;
    Hide();
    _timer = ParkedTimer;
}

void InterstitialPopUpView::Reflect(Engine::TypeBuilder<InterstitialPopUpView>& t) {
    t.Field("_queueName", &InterstitialPopUpView::_queueName)
        .Field("_rewardType", &InterstitialPopUpView::_rewardType)
        .Field("_incomeMultiplier", &InterstitialPopUpView::_incomeMultiplier)
        .Field("_showTime", &InterstitialPopUpView::_showTime)
        .Field("_checkTime", &InterstitialPopUpView::_checkTime)
        .Field("_purchaseProduct", &InterstitialPopUpView::_purchaseProduct);
}

}  // namespace TQ::SDK

ENGINE_TYPE(TQ::SDK::InterstitialPopUpView, "TQ.SDK.InterstitialPopUpView", IEntityComponentInit, IEntityComponentUpdate,
            IEntityComponentDestroy);
