#pragma once
// After a conquest by the player that cost enough troops, every n-th such battle offers to
// give back a share of the lost troops for a rewarded ad. The share grows after enough
// refusals and drops back once an offer is taken. Both counters are saved.
#include <memory>
#include <vector>

#include "framework/EntitySystem/IEntityComponentInit.h"
#include "gameplay/Base/RegionBattleData.h"
#include "gameplay/Services/IRewardADRequestable.h"
#include "meta/Offers/OfferBase.h"

class SystemHandler;

namespace TQ::Gameplay::Controllers {
class BattleHandler;
class PlayerCountryHandler;
}  // namespace TQ::Gameplay::Controllers

class RestoreArmyByAdOffer : public TQ::Offers::OfferBase, public IEntityComponentInit, public TQ::SDK::IRewardADRequestable {
public:
    using BattleData = std::vector<TQ::Gameplay::Base::RegionBattleData>;
    static constexpr const char* FightsCountKey = "RestoreArmByAdOffer-FightsCount";
    static constexpr const char* RefusedCountKey = "RestoreArmByAdOffer-RefusedOffersCount";
    static constexpr const char* Placement = "restore_army_by_ad_offer";

    std::string Name() const override { return "RestoreArmyByAdOffer"; }
    // min + (max - min) x clamp(refusals / steps in whole numbers, 0, 1).
    float RestoreProcentage() const;
    // Power the attacking regions lost since the battle began.
    float GetTotalRestore(const BattleData& battle) const;
    static int FightsCount();
    static int RefusedOffersCount();

    void Initialize(EntitySystem& system) override;
    void BattleEnd(const std::shared_ptr<IRegion>& attacker, const std::shared_ptr<IRegion>& defender, const BattleData& battle,
                   bool conquered);
    bool TryApproveOffer() override;
    bool TryRejectOffer() override;

    RewardADRequestEvent& OnRewardADRequest() override { return _onRewardADRequest; }

    static void Reflect(Engine::TypeBuilder<RestoreArmyByAdOffer>& t);

private:
    void Restore(float share);

    int _executionRate = 3;
    float _minReturnProcentage = 0.5f;
    float _maxReturnProcentage = 0.75f;
    int _returnProcentageSteps = 3;
    int _minimumPowerToRestore = 300;
    TQ::Gameplay::Controllers::BattleHandler* _battleHandler = nullptr;
    TQ::Gameplay::Controllers::PlayerCountryHandler* _playerCountryHandler = nullptr;
    SystemHandler* _systems = nullptr;
    BattleData _currentBattleData;
    RewardADRequestEvent _onRewardADRequest;
};
