#pragma once
// At a set number of fights, grants its skip rewards and offers a skin for the player's
// flag; only approving closes it.
#include <string>

#include "framework/EntitySystem/IEntityComponentInit.h"
#include "gameplay/Services/SkinServices.h"
#include "meta/Offers/OfferBase.h"
#include "meta/Rewards/Reward.h"

namespace TQ::Gameplay::Controllers {
class PlayerCountryHandler;
}  // namespace TQ::Gameplay::Controllers
namespace TQ::Gameplay {
class GlobalEventStatistics;
}
namespace TQ::Gameplay::Skins {
class SkinShop;
}

class SkipTutorOffer : public TQ::Offers::OfferBase, public IEntityComponentInit {
public:
    static constexpr const char* FightCode = "player_fight";

    std::string Name() const override { return "SkipTutorOffer"; }
    void Initialize(EntitySystem& system) override;
    // A gameplay event; acts on the fight whose count is the show count.
    void EventTriggered(const std::string& code);
    bool TryApproveOffer() override;
    // Only approval closes the pop-up.
    bool TryRejectOffer() override { return false; }

    // Set-up from code (tests): the authored data.
    void Configure(TQ::Gameplay::Rewards::RewardPresetPtr skipReward, TQ::Gameplay::Services::SkinType skinType, std::string skinKey,
                   int showFightsCount);

    static void Reflect(Engine::TypeBuilder<SkipTutorOffer>& t);

private:
    TQ::Gameplay::Rewards::RewardPresetPtr _skipReward;
    TQ::Gameplay::Services::SkinType _skinType = TQ::Gameplay::Services::SkinType::Face;
    std::string _skinKey;
    int _showFightsCount = 0;

    TQ::Gameplay::Controllers::PlayerCountryHandler* _playerCountryHandler = nullptr;
    TQ::Gameplay::Skins::SkinShop* _skinShop = nullptr;
    TQ::Gameplay::GlobalEventStatistics* _statistics = nullptr;
    SystemHandler* _systems = nullptr;
};
