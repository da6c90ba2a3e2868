/*
 * Picks the sprite of an ad button from the wallet's ticket balance. Start binds the wallet and
 * subscribes to its changes, and Refresh does the choosing for Start, OnEnable and the wallet
 * event.
 */
#include "services/Ads/WatchADButtonData.h"

#include "engine/core/TypeReflection.h"
#include "engine/ui/Image.h"
#include "framework/Economy/Currency/Wallet.h"

namespace TQ::UI {

using TQ::Gameplay::Currency::Wallet;

void WatchADButtonData::Start() {
    if (Wallet* wallet = Wallet::Instance()) {
        _wallet = wallet;
        Engine::WeakRef<WatchADButtonData> self(this);
        // The weak reference makes a late wallet event harmless to a button that is gone.
        _walletListener = wallet->OnDataChanged.Add([self](Wallet&) { if (auto* button = self.Get()) button->Refresh(); });
    }
    Refresh();
}

void WatchADButtonData::OnEnable() {
    // Before Start the wallet is not known yet; Start refreshes then.
    if (IsStarted()) Refresh();
}

void WatchADButtonData::OnDestroy() {
    // The wallet may have gone first, so it is looked up again before removing the listener.
    if (Wallet* wallet = _wallet.Get()) wallet->OnDataChanged.Remove(_walletListener);
    _walletListener = 0;
}

void WatchADButtonData::Refresh() {
    Wallet* wallet = _wallet.Get();
    // Without a bound wallet this is false and the ad sprite is used.
    bool ticket = wallet && wallet->IsEnough(TQ::Gameplay::Currency::ResourceType::Advertise_skip, TQ::Gameplay::Base::BigNumber(1.0f));
    if (auto* icon = _icon.Get()) icon->SetSprite(ticket ? _skipSprite : _adSprite);
}

void WatchADButtonData::Reflect(Engine::TypeBuilder<WatchADButtonData>& t) {
    t.Field("_icon", &WatchADButtonData::_icon).Field("_adSprite", &WatchADButtonData::_adSprite).Field("_skipSprite", &WatchADButtonData::_skipSprite);
}

}  // namespace TQ::UI

ENGINE_TYPE(TQ::UI::WatchADButtonData, "TQ.UI.WatchADButtonData", Engine::Component);
