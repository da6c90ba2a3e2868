#pragma once
// Keeps every money label of the scene current: refreshes all entries once when
// created and on every wallet change while enabled.
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/TypeRegistry.h"

namespace TQ::Gameplay::Currency {

class Wallet;
class WalletDisplayEntry;

class WalletDisplay : public Engine::Object {
public:
    WalletDisplay() = default;
    ~WalletDisplay() override;
    WalletDisplay(const WalletDisplay&) = delete;
    WalletDisplay& operator=(const WalletDisplay&) = delete;
    // Takes the scene's entries (active or not) and refreshes them.
    void Create(std::vector<WalletDisplayEntry*> sceneEntries, Wallet* wallet);

    // Queries
    const std::vector<WalletDisplayEntry*>& Entries() const { return entries; }
    bool Subscribed() const { return _subscription != 0; }

    // Changes
    void OnEnable();
    // Unsubscribes when the wallet still exists.
    void OnDisable();
    // Shows the wallet's balance of each entry's currency.
    void OnWalletChanged(Wallet& sender);

private:
    void Refresh(const Wallet& wallet);

    std::vector<WalletDisplayEntry*> entries;
    Wallet* _wallet = nullptr;
    Engine::ListenerId _subscription = 0;
};

}  // namespace TQ::Gameplay::Currency
