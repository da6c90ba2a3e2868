/*
 * Turns an interstitial request into a timed offer with a reward. InterstitialRequested asks for
 * the offer through TryRequestOffer and fixes the reward amount, Show resets the countdown, and
 * Update drains it while the pop-up is active, then forces approval. TryApproveOffer shows the
 * interstitial and credits the stored amount, while a matching purchase result can end the pop-up
 * earlier, approved or rejected. Initialize has to run first, since it finds the income handler
 * and the ad manager and attaches both listeners.
 */
#include "services/Offers/InterOffer.h"

#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "framework/Economy/Currency/Resource.h"
#include "framework/Economy/Currency/Wallet.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "gameplay/Controllers/Economy/IncomeHandler.h"
#include "gameplay/Services/Neighbours.h"
#include "screens/Offers/OfferPopUp.h"
#include "services/InApps/PurchaseManager.h"
#include "services/SDK/ADSInterstitialManager.h"
#include "services/UI/IAPButton.h"

using TQ::Gameplay::Services::FindNeighbour;
using Vostrand::InApps::PurchaseManager;

InterOffer::~InterOffer() {
    *_alive = false;
    // The purchase event is static and its listener captures a bare this, so it must be removed
    // here; the interstitial listener stays attached and relies on the flag cleared above.
    if (_purchaseListener) PurchaseManager::e_onPurchaseResult.Remove(_purchaseListener);
}

void InterOffer::Configure(TQ::Gameplay::Currency::ResourceType rewardType, float incomeMultiplier, float showTime) {
    _rewardType = rewardType;
    _incomeMultiplier = incomeMultiplier;
    _showTime = showTime;
}

void InterOffer::Initialize(EntitySystem& system) {
    SystemHandler* systems = system.Systems();
    _incomeHandler = FindNeighbour<TQ::Gameplay::Controllers::IncomeHandler>(systems);
    _interstitialManager = FindNeighbour<TQ::SDK::ADSInterstitialManager>(systems);
    std::weak_ptr<bool> alive = _alive;
    if (_interstitialManager)
        _interstitialManager->OnInterstitialRequested += [this, alive] {
            if (auto live = alive.lock(); live && *live) InterstitialRequested();
        };
    // A repeated Initialize drops the earlier listener first, so one purchase result is not
    // handled twice.
    if (_purchaseListener) PurchaseManager::e_onPurchaseResult.Remove(_purchaseListener);
    _purchaseListener = PurchaseManager::e_onPurchaseResult.Add([this](const std::string& sku, bool success) { PurchaseResult(sku, success); });
}

void InterOffer::InterstitialRequested() {
    _timer = _showTime;
    if (!TryRequestOffer(*this, false)) return;
    // The amount is fixed when the request is accepted: an income of 200 with a multiplier of 1.5
    // stores 300, and approval pays that even if income has changed since. Without an income
    // handler it is 0.
    _interIncome = _incomeHandler ? _incomeHandler->Income() * BigNumber(_incomeMultiplier) : BigNumber(0.0f);
    auto resource = TQ::Gameplay::Currency::Resource::GetResource(_rewardType);
    if (auto* view = dynamic_cast<TQ::UI::InterOfferPopUp*>(_offerObject))
        view->SetReward(_interIncome.ToString() + (resource ? resource->Icon() : std::string()));
}

void InterOffer::Show() {
    _timer = _showTime;
    if (auto* view = dynamic_cast<TQ::UI::InterOfferPopUp*>(_offerObject)) view->UpdateProgress(0);
    OfferBase::Show();
}

bool InterOffer::OnScreen() const { return _offerObject && _offerObject->gameObject()->ActiveSelf(); }

void InterOffer::Update(float delta, EntitySystem&) {
    if (!OnScreen()) return;
    _timer -= delta;
    auto* view = dynamic_cast<TQ::UI::InterOfferPopUp*>(_offerObject);
    // With a show time of 5 and 2 left, progress is 1 - 2/5 = 0.6. A show time of zero or less
    // gives 1 and avoids the division.
    if (view) view->UpdateProgress(_showTime > 0 ? 1 - _timer / _showTime : 1);
    if (_timer <= 0) _offerObject->ForceApprove();
}

bool InterOffer::SoldInPopUp(const std::string& sku) const {
    // An empty sku is turned away first, because it would otherwise match a button whose own SKU
    // is empty.
    if (!_offerObject || sku.empty()) return false;
    for (auto* button : _offerObject->gameObject()->GetComponentsInChildren<TQ::UI::IAPButton>(true))
        if (button->SKU() == sku) return true;
    return false;
}

void InterOffer::PurchaseResult(const std::string& sku, bool success) {
    if (!OnScreen() || !SoldInPopUp(sku)) return;
    if (success)
        _offerObject->ForceApprove();
    else
        _offerObject->ForceReject();
}

bool InterOffer::TryApproveOffer() {
    if (_interstitialManager) _interstitialManager->ShowInterstitial();
    if (auto* wallet = TQ::Gameplay::Currency::Wallet::Instance()) wallet->Add(_rewardType, _interIncome);
    return true;
}

void InterOffer::Reflect(Engine::TypeBuilder<InterOffer>& t) {
    t.Field("_rewardType", &InterOffer::_rewardType)
        .Field("_incomeMultiplier", &InterOffer::_incomeMultiplier)
        .Field("_showTime", &InterOffer::_showTime);
}

ENGINE_TYPE(InterOffer, "InterOffer", TQ::Offers::OfferBase, IEntityComponentInit, IEntityComponentUpdate);
