/*
 * Reads rewards and presets from JSON and implements the rewards that pay into the wallet.
 * ReadPreset takes a path or an inline object, and an inline preset reads its own list through
 * ReadRewards, which builds each entry with Typed. A wallet reward pays fixed amounts, while an
 * income reward works out its amount anew at each call.
 */
#include "meta/Rewards/Reward.h"

#include "engine/assets/Assets.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/Economy/Currency/Resource.h"
#include "framework/Economy/Currency/Wallet.h"
#include "gameplay/Controllers/Economy/IncomeHandler.h"

namespace TQ::Gameplay::Rewards {

using Currency::ResourceType;
using Currency::Wallet;

namespace {

// Builds the object named by the entry and passes it on only if it really is a T. On a mismatch
// `object` keeps ownership and frees it on return.
template <class T>
std::shared_ptr<T> Typed(const Engine::Json& entry) {
    auto object = Engine::Assets::Instantiate(entry);
    auto* typed = dynamic_cast<T*>(object.get());
    if (!typed) {
        Engine::Log::Error("Not a {}: {}", typeid(T).name(), entry.dump());
        return nullptr;
    }
    // Ownership moves to the shared pointer; without the release both would delete the object.
    object.release();
    return std::shared_ptr<T>(typed);
}

// A type with no resource asset falls back to its own enum number as the glyph index.
int GlyphOf(ResourceType type) {
    auto resource = Currency::Resource::GetResource(type);
    return resource ? resource->GlyphIndex() : static_cast<int>(type);
}

}  // namespace

// Anything but an array gives an empty list, and dropped entries leave no gap, so later rewards
// move up one place.
std::vector<RewardPtr> ReadRewards(const Engine::Json& list) {
    std::vector<RewardPtr> out;
    if (!list.is_array()) return out;
    for (const auto& entry : list)
        if (auto reward = Typed<Reward>(entry)) out.push_back(std::move(reward));
    return out;
}

RewardPresetPtr ReadPreset(const Engine::Json& value) {
    if (value.is_string()) {
        auto preset = Engine::Assets::Load<RewardPreset>(value.get<std::string>());
        if (!preset) Engine::Log::Error("Reward preset {} is missing", value.get<std::string>());
        return preset;
    }
    // Typed logs a wrong object, whereas a value that is neither string nor object gives null
    // without a log entry.
    if (value.is_object()) return Typed<RewardPreset>(value);
    return nullptr;
}

void Reward::Reflect(Engine::TypeBuilder<Reward>& t) { t.Field("_icon", &Reward::_icon); }

// With no wallet nothing is granted, and the caller is not told.
void WalletReward::Collect(SystemHandler*) {
    auto* wallet = Wallet::Instance();
    if (!wallet) return;
    for (const auto& value : _resources) wallet->Add(value);
}

bool WalletReward::IsPossibleToTake(SystemHandler*, std::string& text) {
    text = RewardText();
    return true;
}

std::string WalletReward::RewardText() const {
    std::string text;
    for (const auto& value : _resources) {
        text += value.Value().GetStartString();
        if (_showGlyphIcon) text += Engine::Format::Apply("<sprite={0}> ", GlyphOf(value.GetResourceType()));
    }
    return text;
}

void WalletReward::Reflect(Engine::TypeBuilder<WalletReward>& t) {
    t.Field("_showGlyphIcon", &WalletReward::_showGlyphIcon).Field("_resources", &WalletReward::_resources);
}

// The handler is looked up once and kept, but the income is read at every call: an income of 4
// with a multiplier of 60 gives 240. Without a handler the amount is zero. The result also
// replaces what LastAmount returns.
Base::BigNumber IncomeRewardPreset::Amount(SystemHandler* systems) {
    if (!_incomeHandler && systems) SystemHandlerExtension::TryGetEntitySystemComponent(*systems, _incomeHandler);
    _amount = _incomeHandler ? _incomeHandler->Income() * static_cast<float>(_multiplicator) : Base::BigNumber();
    return _amount;
}

// Pays by the income at this moment, which can differ from a text made earlier by
// IsPossibleToTake.
void IncomeRewardPreset::Collect(SystemHandler* systems) {
    const Base::BigNumber amount = Amount(systems);
    if (auto* wallet = Wallet::Instance()) wallet->Add(ResourceType::Soft, amount);
}

bool IncomeRewardPreset::IsPossibleToTake(SystemHandler* systems, std::string& text) {
    text = Amount(systems).ToString() + "<sprite=0>";
    return true;
}

void IncomeRewardPreset::Reflect(Engine::TypeBuilder<IncomeRewardPreset>& t) {
    t.Field("_multiplicator", &IncomeRewardPreset::_multiplicator);
}

void RewardPreset::Reflect(Engine::TypeBuilder<RewardPreset>& t) {
    t.Custom([](RewardPreset& p, const Engine::Json& j) {
        // Data without "_rewards" leaves the present list as it is.
        if (auto it = j.find("_rewards"); it != j.end()) p._rewards = ReadRewards(*it);
    });
}

}  // namespace TQ::Gameplay::Rewards

ENGINE_TYPE(TQ::Gameplay::Rewards::Reward, "TQ.Gameplay.Rewards.Reward");
ENGINE_TYPE(TQ::Gameplay::Rewards::WalletReward, "TQ.Gameplay.Rewards.WalletReward", TQ::Gameplay::Rewards::Reward);
ENGINE_TYPE(TQ::Gameplay::Rewards::IncomeRewardPreset, "TQ.Gameplay.Rewards.IncomeRewardPreset", TQ::Gameplay::Rewards::Reward);
ENGINE_TYPE(TQ::Gameplay::Rewards::RewardPreset, "TQ.Gameplay.Rewards.RewardPreset");
