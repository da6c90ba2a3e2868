/*
 * Holds the balances in a vector indexed by the currency's number; access by currency goes through
 * Balance, which checks the range. Single changes use the quiet helpers or write the balance
 * directly, then raise OnDataChanged, while list changes run the quiet helpers entry by entry and
 * raise once at the end. Spending tests the price before it subtracts. Saving takes a copy through
 * Snapshot, and loading writes the balances back by position without raising.
 */
#include "framework/Economy/Currency/Wallet.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/WeakRef.h"
#include "framework/SaveSystem/SaveLoad/SaveLoad.h"

namespace TQ::Gameplay::Currency {

ENGINE_TYPE(Wallet, "TQ.Gameplay.Currency.Wallet", Engine::Component, SaveLoad::ISaveSubject);

void Wallet::Reflect(Engine::TypeBuilder<Wallet>& t) {
    t.Field("key", &Wallet::key).Field("slot", &Wallet::slot);
}

Wallet::Wallet() {
    ZeroBalances();
    if (!Engine::Runtime::Current() && !instance.Get()) instance = this;
}

void Wallet::Init() {
    auto* saves = SaveLoad::SaveLoad::Existing();
    if (!saves) return;
    // The listener is not removed here, so it holds a weak reference: once the wallet is gone, a
    // clear of the saves does nothing.
    Engine::WeakRef<Wallet> self(this);
    saves->OnSavesCleared += [self] {
        if (auto* wallet = self.Get()) wallet->Clear();
    };
}

void Wallet::ZeroBalances() {
    // Rebuilding from empty puts currency i at position i, which Balance relies on.
    resources.clear();
    for (int i = 0; i < kResourceTypeCount; ++i) {
        BigNumber zero;
        zero.SetAccurate();
        resources.emplace_back(static_cast<ResourceType>(i), zero);
    }
}

ResourceValue& Wallet::Balance(ResourceType type) {
    // A negative enum value turns into a huge unsigned index, so this one test rejects both ends
    // of the range.
    auto i = static_cast<size_t>(type);
    if (i >= resources.size()) throw std::out_of_range("No balance for currency " + std::to_string(i));
    return resources[i];
}

// Balance changes nothing itself, so the cast only lets the const look-up share its range check.
const ResourceValue& Wallet::Get(ResourceType type) const { return const_cast<Wallet*>(this)->Balance(type); }

bool Wallet::IsEnough(ResourceType type, const BigNumber& price) const {
    // A zero price passes before the balance is looked up.
    if (price == 0.0f) return true;
    return Get(type).Value() >= price;
}

bool Wallet::IsEnough(const std::vector<ResourceValue>& prices) const {
    for (const auto& price : prices) {
        if (price.Value() != 0.0f && Get(price.GetResourceType()).Value() < price.Value()) return false;
    }
    return true;
}

Wallet::Record Wallet::Snapshot() const {
    Record record{key, slot, {}};
    record.data.reserve(resources.size());
    for (const auto& r : resources) record.data.push_back(r.Value());
    return record;
}

void Wallet::Set(ResourceType type, BigNumber value) {
    Balance(type).SetValue(std::move(value));
    OnDataChanged(*this);
}

bool Wallet::AddQuiet(ResourceType type, const BigNumber& toAdd) {
    if (toAdd <= 0.0f) return false;
    ResourceValue& balance = Balance(type);
    balance.SetValue(balance.Value() + toAdd);
    return true;
}

bool Wallet::SubtractQuiet(ResourceType type, const BigNumber& toSubtract) {
    if (toSubtract <= 0.0f) return false;
    ResourceValue& balance = Balance(type);
    // 2.0K - 2.5K leaves -500 at index 0; SetValue zeroes it.
    balance.SetValue(balance.Value() - toSubtract);
    return true;
}

void Wallet::Add(ResourceType type, const BigNumber& toAdd) {
    if (AddQuiet(type, toAdd)) OnDataChanged(*this);
}

void Wallet::Add(ResourceType type, float toAdd) {
    // Written as "not above" so that a NaN amount is ignored too.
    if (!(toAdd > 0)) return;
    ResourceValue& balance = Balance(type);
    balance.SetValue(balance.Value() + toAdd);  // may leave it unchanged for tiny amounts
    OnDataChanged(*this);
}

void Wallet::Add(const std::vector<ResourceValue>& values) {
    for (const auto& v : values)
        if (v.Value() > 0.0f) AddQuiet(v.GetResourceType(), v.Value());
    OnDataChanged(*this);
}

void Wallet::Subtract(ResourceType type, const BigNumber& toSubtract) {
    if (SubtractQuiet(type, toSubtract)) OnDataChanged(*this);
}

void Wallet::Subtract(ResourceType type, float toSubtract) {
    if (!(toSubtract > 0)) return;
    ResourceValue& balance = Balance(type);
    balance.SetValue(balance.Value() - toSubtract);
    OnDataChanged(*this);
}

void Wallet::Subtract(const std::vector<ResourceValue>& values) {
    for (const auto& v : values)
        if (v.Value() > 0.0f) SubtractQuiet(v.GetResourceType(), v.Value());
    OnDataChanged(*this);
}

bool Wallet::Spend(ResourceType type, const BigNumber& price) {
    bool enough = IsEnough(type, price);
    // A zero or negative price counts as enough, but Subtract ignores it: the result is true with
    // no event.
    if (enough) Subtract(type, price);
    return enough;
}

bool Wallet::Spend(const std::vector<ResourceValue>& prices) {
    bool enough = IsEnough(prices);
    // The list form raises even when every price is zero.
    if (enough) Subtract(prices);
    return enough;
}

void Wallet::Clear() {
    for (auto& r : resources) r.SetValue(BigNumber(0.0f));
    OnDataChanged(*this);
}

void Wallet::Restore(const std::optional<std::vector<BigNumber>>& data) {
    if (!data) return;
    // Extra stored values are dropped and missing ones keep the current balance: two stored values
    // against three currencies fill positions 0 and 1 and leave 2 alone.
    size_t n = std::min(data->size(), resources.size());
    for (size_t i = 0; i < n; ++i) resources[i].SetValue(BigNumber::Copy((*data)[i]));
}

// A wallet without a game object, such as one made outside a scene, counts as active.
bool Wallet::Active() const { return !gameObject() || gameObject()->ActiveSelf(); }

void Wallet::Load(const SaveLoad::SaveData& data) {
    if (data.Data.IsNull()) return;
    // The record is converted in full into a local list first, so a failed cast cannot leave the
    // balances half written.
    std::vector<BigNumber> balances;
    try {
        balances = data.Data.As<std::vector<BigNumber>>();
    } catch (const Engine::SaveCastError& e) {
        Engine::Log::Error("Save record {} is not a list of balances ({}); the balances are set to zero.", data.Key, e.what());
        ZeroBalances();
        return;
    }
    Restore(balances);
}

SaveLoad::SaveData Wallet::GetData() { return SaveLoad::SaveData(key, Engine::SaveValue::From(Snapshot().data), slot); }

Engine::ListenerId Wallet::SubscribeDataChanged(SaveLoad::SaveSubjectHandler handler) {
    // The event passes a Wallet; the wrapper owns the handler and hands it the wallet as its save
    // subject.
    return OnDataChanged.Add([handler = std::move(handler)](Wallet& w) { handler(w); });
}

Engine::ListenerId Wallet::SubscribeLoadRequest(SaveLoad::SaveSubjectHandler handler) {
    return OnLoadRequest.Add([handler = std::move(handler)](Wallet& w) { handler(w); });
}

}  // namespace TQ::Gameplay::Currency
