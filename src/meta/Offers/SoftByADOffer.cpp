/*
 * Watches the wallet and compares each new balance of one currency with the previous one to detect
 * big spends. When enough have been counted, it works out an amount from the balance before the
 * latest spend and requests the pop-up. Approval raises an ad request, and the ad's reward
 * callback runs Pay, which credits the wallet and shows the reward list.
 */
#include "meta/Offers/SoftByADOffer.h"

#include "engine/core/TypeReflection.h"
#include "engine/ui/Sprite.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/Economy/Currency/Resource.h"
#include "framework/Economy/Currency/Wallet.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "framework/UI/Base/UIService.h"
#include "gameplay/Services/AdRequest.h"
#include "screens/Offers/OfferPopUp.h"
#include "screens/Rewards/RewardListPanel.h"

using TQ::Gameplay::Currency::Resource;
using TQ::Gameplay::Currency::Wallet;

SoftByADOffer::~SoftByADOffer() {
    // The listener is removed only while the remembered wallet is still the current instance; a
    // replaced one is not touched.
    if (_wallet && _wallet == Wallet::Instance()) _wallet->OnDataChanged.Remove(_walletListener);
}

void SoftByADOffer::Initialize(EntitySystem& system) {
    _rewardListPanel = nullptr;
    // Drops the listener of an earlier Initialize, as two listeners would handle each wallet
    // change twice.
    if (_wallet && _wallet == Wallet::Instance()) _wallet->OnDataChanged.Remove(_walletListener);
    _wallet = nullptr;
    if (SystemHandler* systems = system.Systems())
        if (auto* ui = systems->GetSystemOfType<TQ::UI::UIService>()) _rewardListPanel = ui->GetElementByType<TQ::UI::RewardListPanel>();
    if ((_wallet = Wallet::Instance())) _walletListener = _wallet->OnDataChanged += [this](Wallet& w) { OnWalletChanged(w); };
}

void SoftByADOffer::OnWalletChanged(Wallet& wallet) {
    const BigNumber balance = wallet.Get(_currency.GetResourceType()).Value();
    // The first call only records a balance, since there is nothing to compare it with. A gain or
    // an unchanged balance never counts as a spend.
    if (_initialized && balance < _lastSoftCurrency) {
        // With a share of 0.5 and a previous balance of 1000, falling to 500 or less counts and
        // falling to 600 does not. A smaller spend leaves the count as it is.
        if (balance <= _lastSoftCurrency * (1.0f - _percentFromPurchase)) ++_currentSpents;
        if (_currentSpents >= _spentsRequired) {
            _currentSpents = 0;
            // Taken from the balance before this spend: 1000 with a factor of 1.5 offers 1500.
            _currencyToAdd = _lastSoftCurrency * _percentToIncome;
            auto resource = Resource::GetResource(_currency.GetResourceType());
            const std::string text = _currencyToAdd.ToString() + (resource ? resource->Icon() : std::string());
            auto fill = [&] {
                if (auto* view = dynamic_cast<TQ::UI::SoftByADOfferPopUp*>(_offerObject)) view->UpdateIncome(text);
            };
            fill();
            if (TryRequestOffer(*this, false)) fill();  // the queue may make the pop-up on the request
        }
    }
    _lastSoftCurrency = balance;
    _initialized = true;
}

bool SoftByADOffer::TryApproveOffer() {
    if (_onRewardADRequest.Empty()) return true;
    auto request = std::make_shared<LumeGames::LumeAds::AdRequest>(Placement);
    // The amount is copied into the callback because another wallet change may set a new
    // _currencyToAdd before the ad pays.
    const BigNumber amount = _currencyToAdd;
    request->OnReward += [this, amount] {
        _currencyToAdd = amount;
        Pay();
    };
    _onRewardADRequest.Invoke(request);
    return true;
}

void SoftByADOffer::Pay() {
    // The wallet is credited before the panel is looked at, so a missing panel costs the player
    // only the display.
    if (auto* wallet = Wallet::Instance()) wallet->Add(_currency.GetResourceType(), _currencyToAdd);
    if (!_rewardListPanel) return;
    TQ::UI::RewardData row;
    if (auto resource = Resource::GetResource(_currency.GetResourceType())) row.Icon = Engine::Sprite::Find(resource->MediumSprite());
    row.Text = _currencyToAdd.ToString();
    row.IsPossibleToTake = true;
    _rewardListPanel->GenerateRewards({row});
    _rewardListPanel->Show();
}

void SoftByADOffer::Reflect(Engine::TypeBuilder<SoftByADOffer>& t) {
    t.Field("_currency", &SoftByADOffer::_currency)
        .Field("_spentsRequired", &SoftByADOffer::_spentsRequired)
        .Field("_percentFromPurchase", &SoftByADOffer::_percentFromPurchase)
        .Field("_percentToIncome", &SoftByADOffer::_percentToIncome);
}

ENGINE_TYPE(SoftByADOffer, "SoftByADOffer", TQ::Offers::OfferBase, IEntityComponentInit);
