#pragma once
// The player's money: one BigNumber balance per currency. Every change that
// stores something raises OnDataChanged after the balance is stored; amounts
// <= 0 are ignored and a balance never goes below zero.
//
// Persistence: the saved record is `key`, `slot` and the balances in currency
// order (Snapshot); Restore puts a stored array back without an event.
//
// A scene singleton kept across scene loads: reach it through Instance(). The
// balances exist from construction, so the singleton's set-up keeps whatever was
// loaded or paid into a wallet that someone found before its set-up ran.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/TypeRegistry.h"
#include "framework/Economy/Currency/ResourceValue.h"
#include "framework/GlobalUtils/Singleton.h"
#include "framework/SaveSystem/SaveLoad/ISaveSubject.h"
#include "framework/SaveSystem/SaveLoad/SaveData.h"

namespace TQ::Gameplay::Currency {

class Wallet final : public Base::Singleton<Wallet>, public SaveLoad::ISaveSubject {
public:
    using BigNumber = Base::BigNumber;

    // The saved record.
    struct Record {
        std::string key;
        int slot = 0;
        std::vector<BigNumber> data;  // balances in ResourceType order
    };

    // Construction: one zero balance per currency, marked accurate (so 0..1 shows
    // "<1"). A wallet made while no runtime runs (tools, tests) is the instance when
    // there is none; in a scene the singleton's set-up decides.
    Wallet();

    // Queries
    std::string Key() const override { return key; }
    int Slot() const override { return slot; }
    const ResourceValue& Get(ResourceType type) const;
    // True for a zero price; else balance >= price (rounded at index 0).
    bool IsEnough(ResourceType type, const BigNumber& price) const;
    bool IsEnough(const ResourceValue& price) const { return IsEnough(price.GetResourceType(), price.Value()); }
    // False as soon as one non-zero entry is above its balance (raw comparison).
    bool IsEnough(const std::vector<ResourceValue>& prices) const;
    int ResourcesCount() const { return static_cast<int>(resources.size()); }
    Record Snapshot() const;

    // Changes
    void Set(ResourceType type, BigNumber value);
    void Add(ResourceType type, const BigNumber& toAdd);
    void Add(ResourceType type, float toAdd);
    void Add(const ResourceValue& value) { Add(value.GetResourceType(), value.Value()); }
    // Raises once after the loop, even when nothing was added.
    void Add(const std::vector<ResourceValue>& values);
    void Subtract(ResourceType type, const BigNumber& toSubtract);
    void Subtract(ResourceType type, float toSubtract);
    void Subtract(const ResourceValue& value) { Subtract(value.GetResourceType(), value.Value()); }
    void Subtract(const std::vector<ResourceValue>& values);
    // IsEnough, then Subtract when it is; returns the IsEnough result.
    bool Spend(ResourceType type, const BigNumber& price);
    bool Spend(const ResourceValue& price) { return Spend(price.GetResourceType(), price.Value()); }
    bool Spend(const std::vector<ResourceValue>& prices);
    // Every balance becomes a new zero; raises.
    void Clear();
    // Stored balances by position (normalised, negatives zeroed, not accurate); nothing
    // for an absent record. No event.
    void Restore(const std::optional<std::vector<BigNumber>>& data);

    // Saving (ISaveSubject): the balances in currency order under `key`. A record of
    // another type is an error: the balances become zero instead of a failed cast.
    bool Active() const override;
    void Load(const SaveLoad::SaveData& data) override;
    SaveLoad::SaveData GetData() override;
    Engine::ListenerId SubscribeDataChanged(SaveLoad::SaveSubjectHandler handler) override;
    void UnsubscribeDataChanged(Engine::ListenerId id) override { OnDataChanged.Remove(id); }
    Engine::ListenerId SubscribeLoadRequest(SaveLoad::SaveSubjectHandler handler) override;
    void UnsubscribeLoadRequest(Engine::ListenerId id) override { OnLoadRequest.Remove(id); }

    // Events
    Engine::Event<Wallet&> OnDataChanged;
    Engine::Event<Wallet&> OnLoadRequest;  // never raised by the wallet

    static void Reflect(Engine::TypeBuilder<Wallet>& t);

protected:
    // Zeroes the balances whenever the flusher clears the saves. The flusher wakes before
    // the wallet (it is listed first in the game scene) and both live across scene loads.
    void Init() override;

private:
    void ZeroBalances();
    ResourceValue& Balance(ResourceType type);
    bool AddQuiet(ResourceType type, const BigNumber& toAdd);
    bool SubtractQuiet(ResourceType type, const BigNumber& toSubtract);

    std::string key = "Wallet";
    int slot = 0;
    std::vector<ResourceValue> resources;
};

}  // namespace TQ::Gameplay::Currency
