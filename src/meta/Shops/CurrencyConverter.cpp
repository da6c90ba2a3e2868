/*
 * Converts part of the hard balance into soft currency, in two steps. Moving the panel's slider
 * runs ValueChanged, which works out both amounts and keeps them in _currentGems and
 * _currentCoins. Pressing the convert button runs TryConvert, which uses those stored amounts as
 * they are, so a ValueChanged call has to come first. Both steps cope with a missing panel, wallet
 * or income handler by skipping that part or counting it as zero.
 */
#include "meta/Shops/CurrencyConverter.h"

#include "engine/core/TypeReflection.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/Economy/Currency/Resource.h"
#include "framework/Economy/Currency/Wallet.h"
#include "gameplay/Controllers/Economy/IncomeHandler.h"
#include "gameplay/Services/FindPanel.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "screens/Rewards/RewardListPanel.h"
#include "screens/Store/CurrencyConverterPanel.h"
#include "screens/Store/StorePanel.h"

namespace TQ::Gameplay::Shops {

using Currency::ResourceType;
using Currency::Wallet;

void CurrencyConverter::Initialize(EntitySystem& system) {
    SystemHandler* systems = system.Systems();
    auto* store = Services::FindPanel<TQ::UI::StorePanel>(systems);
    _currencyConverterPanel = store ? store->ConverterPanel() : nullptr;
    _rewardListPanel = Services::FindPanel<TQ::UI::RewardListPanel>(systems);
    if (systems) SystemHandlerExtension::TryGetEntitySystemComponent(*systems, _incomeHandler);
    // Without the converter panel there is nothing to subscribe to. The handlers below hold a bare
    // this, so the converter must stay alive for as long as the panel can call them.
    if (!_currencyConverterPanel) return;
    _currencyConverterPanel->SubscribeToValueChanged([this](float percent) { ValueChanged(percent); });
    _currencyConverterPanel->SubscribeToConvertButton([this] { TryConvert(); });
}

void CurrencyConverter::ValueChanged(float percent) {
    auto* wallet = Wallet::Instance();
    const BigNumber hard = wallet ? wallet->Get(ResourceType::Hard).Value() : BigNumber();
    _currentGems = hard * percent;
    const BigNumber income = _incomeHandler ? _incomeHandler->Income() : BigNumber();
    // With 100 hard, a share of 0.5, a rate of 30 and an income of 2, this gives 50 gems and 50 *
    // 30 * 2 = 3000 coins. Without an income handler the result is zero.
    _currentCoins = _currentGems * _conversionRate * income;
    if (_currencyConverterPanel) {
        _currencyConverterPanel->UpdateValues(_currentGems.ToString(), _currentCoins.ToString());
        // The comparison is strict, so an amount of exactly 1 still leaves the button off.
        _currencyConverterPanel->SetConvertButtonInteractable(_currentGems > BigNumber(1.0f));
    }
    _currentPercent = percent;
}

void CurrencyConverter::TryConvert() {
    if (_rewardListPanel) {
        TQ::UI::RewardData row;
        if (auto soft = Currency::Resource::GetResource(ResourceType::Soft)) row.Icon = Engine::Sprite::Find(soft->MediumSprite());
        row.Text = _currentCoins.ToString();
        row.IsPossibleToTake = true;
        _rewardListPanel->GenerateRewards({row});
        _rewardListPanel->Show();
    }
    if (auto* wallet = Wallet::Instance()) {
        wallet->Subtract(ResourceType::Hard, _currentGems);
        wallet->Add(ResourceType::Soft, _currentCoins);
    }
    // Comes after the wallet change, so the panel is not refreshed against the old balances.
    if (_currencyConverterPanel) _currencyConverterPanel->UpdatePanel();
    _onEvent.Invoke(EventName, Base::MakeEventArgs(_currentPercent));
}

void CurrencyConverter::Reflect(Engine::TypeBuilder<CurrencyConverter>& t) {
    t.Field("_conversionRate", &CurrencyConverter::_conversionRate);
}

}  // namespace TQ::Gameplay::Shops

ENGINE_TYPE(TQ::Gameplay::Shops::CurrencyConverter, "TQ.Gameplay.Shops.CurrencyConverter", TQ::Gameplay::Shops::IShopComponent,
            TQ::Gameplay::Base::IEventCreator);
