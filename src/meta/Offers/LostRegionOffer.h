#pragma once
// When a computer attack takes one of the player's regions, offers it back for a rewarded
// ad: the region returns without troops and any waiting pre-interstitial offer is dropped.
#include <memory>

#include "engine/core/Event.h"
#include "framework/EntitySystem/IEntityComponentInit.h"
#include "gameplay/Services/IRewardADRequestable.h"
#include "meta/Offers/OfferBase.h"

class ICountry;
class IRegion;
namespace TQ::Gameplay::Planet {
class CountryHandler;
}

class LostRegionOffer : public TQ::Offers::OfferBase,
                        public IEntityComponentInit,
                        public TQ::SDK::IRewardADRequestable,
                        public TQ::Offers::IOfferInterrupter {
public:
    static constexpr const char* Placement = "lost_region";
    // The offer that waits before an interstitial, dropped after the region comes back.
    static constexpr const char* InterstitialOfferType = "InterOffer";

    std::string Name() const override { return "LostRegionOffer"; }
    void Initialize(EntitySystem& system) override;
    // The player lost `region` of `defender` to `attacker`.
    void RegionLost(const std::shared_ptr<ICountry>& attacker, const std::shared_ptr<ICountry>& defender,
                    const std::shared_ptr<IRegion>& region);
    bool TryApproveOffer() override;
    bool TryRejectOffer() override { return true; }
    RewardADRequestEvent& OnRewardADRequest() override { return _onRewardADRequest; }
    Engine::Event<std::type_index>& OnInterruptOfferByType() override { return _onInterrupt; }

    const std::shared_ptr<IRegion>& LostRegion() const { return _lostRegion; }

    static void Reflect(Engine::TypeBuilder<LostRegionOffer>&) {}

private:
    void GiveBack(const std::shared_ptr<ICountry>& attacker, const std::shared_ptr<ICountry>& defender,
                  const std::shared_ptr<IRegion>& region);

    std::shared_ptr<ICountry> _attackerCountry;
    std::shared_ptr<ICountry> _defenderCountry;
    std::shared_ptr<IRegion> _lostRegion;
    TQ::Gameplay::Planet::CountryHandler* _countryHandler = nullptr;
    RewardADRequestEvent _onRewardADRequest;
    Engine::Event<std::type_index> _onInterrupt;
};
