#pragma once
// After each rewarded ad that paid out, offers packs of ad-skip tickets: every purchase
// button of the pop-up shows the rows of its pack and whether anything is left to take.
// Approving keeps the pop-up (its store buttons sell); queued once at most.
#include <memory>
#include <vector>

#include "framework/EntitySystem/IEntityComponentInit.h"
#include "meta/Offers/OfferBase.h"
#include "meta/Rewards/Reward.h"

class SkipOffer : public TQ::Offers::OfferBase, public IEntityComponentInit, public TQ::Offers::IUniqueOffer {
public:
    SkipOffer() = default;
    SkipOffer(const SkipOffer&) = delete;
    SkipOffer& operator=(const SkipOffer&) = delete;
    ~SkipOffer() override { *_alive = false; }

    std::string Name() const override { return "SkipOffer"; }
    void Initialize(EntitySystem& system) override;
    void RewardShown();
    bool TryApproveOffer() override { return false; }
    bool TryRejectOffer() override { return true; }

    // Set-up from code (tests): one preset per purchase button.
    void SetRewards(std::vector<TQ::Gameplay::Rewards::RewardPresetPtr> rewards) { _rewards = std::move(rewards); }

    static void Reflect(Engine::TypeBuilder<SkipOffer>& t);

private:
    void Fill();

    std::vector<TQ::Gameplay::Rewards::RewardPresetPtr> _rewards;
    SystemHandler* _systems = nullptr;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
