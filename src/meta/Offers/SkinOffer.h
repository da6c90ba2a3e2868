#pragma once
// When a country is destroyed, offers its flag as a skin for a rewarded ad: the flag is
// marked explored when the offer is queued, unlocked and selected when the ad pays out.
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "framework/EntitySystem/IEntityComponentInit.h"
#include "gameplay/Services/IRewardADRequestable.h"
#include "meta/Offers/OfferBase.h"

class ICountry;
namespace TQ::Gameplay::Skins {
class SkinShop;
}

class SkinOffer : public TQ::Offers::OfferBase,
                  public IEntityComponentInit,
                  public TQ::SDK::IRewardADRequestable,
                  public TQ::Offers::IOfferInterrupter {
public:
    static constexpr const char* Placement = "skin_offer";

    std::string Name() const override { return "SkinOffer"; }
    void Initialize(EntitySystem& system) override;
    void CountryDestroyed(const std::shared_ptr<ICountry>& country);
    bool TryApproveOffer() override;
    bool TryRejectOffer() override { return true; }
    RewardADRequestEvent& OnRewardADRequest() override { return _onRewardADRequest; }
    Engine::Event<std::type_index>& OnInterruptOfferByType() override { return _onInterrupt; }

    const std::string& FlagKey() const { return _flagKey; }

    static void Reflect(Engine::TypeBuilder<SkinOffer>&) {}

private:
    void Unlock(const std::string& key);

    std::string _flagKey;
    TQ::Gameplay::Skins::SkinShop* _skinShop = nullptr;
    RewardADRequestEvent _onRewardADRequest;
    Engine::Event<std::type_index> _onInterrupt;
};
