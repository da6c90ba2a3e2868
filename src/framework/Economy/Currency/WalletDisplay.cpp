/*
 * Finds the scene's labels once at wake-up, then pushes balances into them from the wallet's
 * change event. Labels and wallet are held by weak references, so either may be destroyed first.
 * The subscription id doubles as the subscribed flag, with 0 meaning none.
 */
#include "framework/Economy/Currency/WalletDisplay.h"

#include "engine/core/TypeReflection.h"
#include "engine/scene/Runtime.h"
#include "framework/Economy/Currency/Wallet.h"
#include "framework/Economy/Currency/WalletDisplayEntry.h"

namespace TQ::Gameplay::Currency {

ENGINE_TYPE(WalletDisplay, "TQ.Gameplay.Currency.WalletDisplay");

// The listener captures this object, so it must be removed before the object goes.
WalletDisplay::~WalletDisplay() { OnDisable(); }

void WalletDisplay::Awake() {
    entries.clear();
    if (auto* runtime = Engine::Runtime::Current())
        for (auto* entry : runtime->FindObjectsOfType<WalletDisplayEntry>(true)) entries.emplace_back(entry);
    if (Wallet* wallet = Wallet::Instance()) OnWalletChanged(*wallet);
}

void WalletDisplay::OnEnable() {
    // A repeated enable must not add a second listener.
    if (_subscription) return;
    _wallet = Wallet::Instance();
    if (Wallet* wallet = _wallet.Get())
        _subscription = wallet->OnDataChanged.Add([this](auto&) {
            if (Wallet* live = _wallet.Get()) OnWalletChanged(*live);
        });
}

void WalletDisplay::OnDisable() {
    // The wallet outlives scenes but not the application.
    if (Wallet* wallet = _wallet.Get(); wallet && _subscription) wallet->OnDataChanged.Remove(_subscription);
    _subscription = 0;
    _wallet.Reset();
}

void WalletDisplay::OnWalletChanged(Wallet& sender) {
    for (const auto& ref : entries)
        if (WalletDisplayEntry* entry = ref.Get()) entry->Set(sender.Get(entry->GetType()));
}

}  // namespace TQ::Gameplay::Currency
