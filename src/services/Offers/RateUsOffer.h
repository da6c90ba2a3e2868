#pragma once
// Asks for a rating after every fight until the player approves once; the approval is
// saved ("RateApproved"), so a later start never asks again.
#include <memory>
#include <string>

#include "framework/EntitySystem/IEntityComponentInit.h"
#include "meta/Offers/OfferBase.h"

class RateUsOffer : public TQ::Offers::OfferBase, public IEntityComponentInit {
public:
    static constexpr const char* ApprovedKey = "RateApproved";
    static constexpr const char* FightCode = "player_fight";

    RateUsOffer() = default;
    RateUsOffer(const RateUsOffer&) = delete;
    RateUsOffer& operator=(const RateUsOffer&) = delete;
    ~RateUsOffer() override { *_alive = false; }

    std::string Name() const override { return "RateUsOffer"; }
    void Initialize(EntitySystem& system) override;
    void EventTriggered(const std::string& code);
    bool TryApproveOffer() override;
    bool TryRejectOffer() override { return true; }

    bool RateApproved() const { return _rateApproved; }

    static void Reflect(Engine::TypeBuilder<RateUsOffer>&) {}

private:
    bool _rateApproved = false;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
