#pragma once
// A reward of skins: the listed keys unlocked fully (not worn), the rest of `_maxCount` made up
// of random skins of the kind the player has seen but not yet owns.
#include <string>
#include <vector>

#include "gameplay/Services/SkinServices.h"
#include "meta/Rewards/Reward.h"

namespace TQ::Gameplay::Skins {
class SkinShop;
}

namespace TQ::Gameplay::Rewards {

class SkinItemReward : public Reward {
public:
    Services::SkinType SkinType() const { return _skinType; }
    int MaxCount() const { return _maxCount; }
    const std::vector<std::string>& KeysToOpen() const { return _keysToOpen; }
    void Set(Services::SkinType type, int maxCount, std::vector<std::string> keys) {
        _skinType = type;
        _maxCount = maxCount;
        _keysToOpen = std::move(keys);
    }

    void Collect(SystemHandler* systems) override;
    // How many it can still give (the smaller of `_maxCount` and the skins left to find).
    bool IsPossibleToTake(SystemHandler* systems, std::string& text) override;
    std::string RewardText() const override { return std::to_string(_maxCount); }

    static void Reflect(Engine::TypeBuilder<SkinItemReward>& t);

private:
    Skins::SkinShop* Shop(SystemHandler* systems);

    Services::SkinType _skinType = Services::SkinType::Hat;
    int _maxCount = 1;
    std::vector<std::string> _keysToOpen;
};

}  // namespace TQ::Gameplay::Rewards
