#pragma once
// Keeps every money label of the scene current: refreshes all entries once when
// it wakes and on every wallet change while enabled.
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"

namespace TQ::Gameplay::Currency {

class Wallet;
class WalletDisplayEntry;

class WalletDisplay : public Engine::Component {
public:
    ~WalletDisplay() override;

    // Queries
    size_t EntryCount() const { return entries.size(); }
    bool Subscribed() const { return _subscription != 0; }

    // Lifecycle
    // Collects every entry of the scene, active or not, and shows the balances.
    void Awake() override;
    void OnEnable() override;
    // Unsubscribes when the wallet still exists.
    void OnDisable() override;

    // Shows the wallet's balance of each entry's currency.
    void OnWalletChanged(Wallet& sender);

private:
    std::vector<Engine::WeakRef<WalletDisplayEntry>> entries;
    Engine::WeakRef<Wallet> _wallet;
    Engine::ListenerId _subscription = 0;
};

}  // namespace TQ::Gameplay::Currency
