/*
 * Copies wallet balances into the scene's money labels. Create stores the labels and the wallet
 * and fills them once; it must precede OnEnable, which does nothing without a wallet. While
 * subscribed, each wallet change refreshes all entries, whichever currency changed.
 */
#include "framework/Gameplay/Currency/WalletDisplay.h"

#include "framework/Gameplay/Currency/Wallet.h"
#include "framework/Gameplay/Currency/WalletDisplayEntry.h"

namespace TQ::Gameplay::Currency {

ENGINE_TYPE(WalletDisplay, "TQ.Gameplay.Currency.WalletDisplay");

void WalletDisplay::Create(std::vector<WalletDisplayEntry*> sceneEntries, Wallet* wallet) {
    entries = std::move(sceneEntries);
    _wallet = wallet;
    if (_wallet) Refresh(*_wallet);
}

// The listener captures this object, so it has to be removed before the object goes.
WalletDisplay::~WalletDisplay() { OnDisable(); }

void WalletDisplay::OnEnable() {
    // A repeated enable keeps the existing listener instead of adding a second.
    if (!_wallet || _subscription) return;
    _subscription = _wallet->OnDataChanged.Add([this](auto&) { OnWalletChanged(*_wallet); });
}

void WalletDisplay::OnDisable() {
    // The wallet outlives scenes but not the application; only the live one is touched.
    if (_subscription && _wallet && Wallet::Instance() == _wallet) _wallet->OnDataChanged.Remove(_subscription);
    _subscription = 0;
}

void WalletDisplay::OnWalletChanged(Wallet& sender) { Refresh(sender); }

void WalletDisplay::Refresh(const Wallet& wallet) {
    for (auto* entry : entries)
        if (entry) entry->Set(wallet.Get(entry->GetType()));
}

}  // namespace TQ::Gameplay::Currency
