#pragma once
// Rewards: data assets that grant themselves and describe themselves. A preset is an
// ordered list of them (offers, packs and the daily calendar pay through presets).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Sprite.h"
#include "framework/Economy/Base/BigNumber.h"
#include "framework/Economy/Currency/ResourceValue.h"

class SystemHandler;

namespace TQ::Gameplay::Controllers {
class IncomeHandler;
}

namespace TQ::Gameplay::Rewards {

class Reward : public Engine::Object {
public:
    const Engine::SpritePtr& Icon() const { return _icon; }
    void SetIcon(Engine::SpritePtr icon) { _icon = std::move(icon); }

    virtual void Collect(SystemHandler* systems) = 0;
    // Whether the reward can still be granted; `text` gets its display text.
    virtual bool IsPossibleToTake(SystemHandler* systems, std::string& text) = 0;
    virtual std::string RewardText() const = 0;

    static void Reflect(Engine::TypeBuilder<Reward>& t);

private:
    Engine::SpritePtr _icon;
};

using RewardPtr = std::shared_ptr<Reward>;

// Currency amounts added to the wallet in order.
class WalletReward : public Reward {
public:
    const std::vector<Currency::ResourceValue>& Resources() const { return _resources; }
    void SetResources(std::vector<Currency::ResourceValue> resources) { _resources = std::move(resources); }

    void Collect(SystemHandler* systems) override;
    bool IsPossibleToTake(SystemHandler* systems, std::string& text) override;
    // "1.5K<sprite=0> 20<sprite=1> " with the glyphs, "1.5K20" without.
    std::string RewardText() const override;

    static void Reflect(Engine::TypeBuilder<WalletReward>& t);

private:
    bool _showGlyphIcon = false;
    std::vector<Currency::ResourceValue> _resources;
};

// The current income times a multiplier, paid in soft currency.
class IncomeRewardPreset : public Reward {
public:
    int Multiplicator() const { return _multiplicator; }
    const Base::BigNumber& LastAmount() const { return _amount; }

    void Collect(SystemHandler* systems) override;
    // The amount's text followed by "<sprite=0>"; always true.
    bool IsPossibleToTake(SystemHandler* systems, std::string& text) override;
    std::string RewardText() const override { return "???"; }

    static void Reflect(Engine::TypeBuilder<IncomeRewardPreset>& t);

private:
    Base::BigNumber Amount(SystemHandler* systems);

    int _multiplicator = 1;
    Controllers::IncomeHandler* _incomeHandler = nullptr;
    Base::BigNumber _amount;
};

class RewardPreset : public Engine::Object {
public:
    const std::vector<RewardPtr>& Rewards() const { return _rewards; }
    void SetRewards(std::vector<RewardPtr> rewards) { _rewards = std::move(rewards); }

    static void Reflect(Engine::TypeBuilder<RewardPreset>& t);

private:
    std::vector<RewardPtr> _rewards;
};

using RewardPresetPtr = std::shared_ptr<RewardPreset>;

// Reads a list of typed rewards ({"$type": ...}); entries of another type are logged and dropped.
std::vector<RewardPtr> ReadRewards(const Engine::Json& list);
// A preset given inline (a typed object) or by resource path ("Rewards/Daily0").
RewardPresetPtr ReadPreset(const Engine::Json& value);

}  // namespace TQ::Gameplay::Rewards
