#pragma once
// At scene start, a player with enough regions of which fewer than two have a chosen type is
// offered to start over. Only a real press of approve wipes the save (the pop-up ignores a
// forced approve); the platform records stay.
#include "framework/EntitySystem/IEntityComponentInit.h"
#include "meta/Offers/OfferBase.h"

namespace TQ::Gameplay {
class SaveClearer;
}

class SaveResetOffer : public TQ::Offers::OfferBase, public IEntityComponentInit {
public:
    static constexpr int TypedRegionsEnough = 2;

    std::string Name() const override { return "SaveResetOffer"; }
    void Initialize(EntitySystem& system) override;
    bool TryApproveOffer() override;
    bool TryRejectOffer() override { return true; }

    static void Reflect(Engine::TypeBuilder<SaveResetOffer>& t);

private:
    int _regionsCount = 4;
    TQ::Gameplay::SaveClearer* _saveClearer = nullptr;
};
