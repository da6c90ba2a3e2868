#pragma once
// The ad-removal offers: each follows every displayed interstitial (with its show
// conditions) and a press of its entry in the shop (without them). The pop-up's store
// buttons sell the product; approving grants nothing and keeps the pop-up.
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Ref.h"
#include "framework/EntitySystem/IEntityComponentInit.h"
#include "meta/Offers/OfferBase.h"

namespace Engine {
class Button;
}

class NoAdsOffer : public TQ::Offers::OfferBase, public IEntityComponentInit {
public:
    NoAdsOffer() = default;
    NoAdsOffer(const NoAdsOffer&) = delete;
    NoAdsOffer& operator=(const NoAdsOffer&) = delete;
    ~NoAdsOffer() override { *_alive = false; }

    std::string Name() const override { return "NoAdsOffer"; }
    void Initialize(EntitySystem& system) override;
    void InterstitialShown();
    void ShopEntryPressed();
    bool TryApproveOffer() override { return false; }
    bool TryRejectOffer() override { return true; }

    // Set-up from code (tests): the shop's entry button.
    void SetShopEntry(Engine::Button* entry);

    static void Reflect(Engine::TypeBuilder<NoAdsOffer>& t);

private:
    void ListenToEntry();

    Engine::Ref<Engine::Button> _shopEntry;
    Engine::Button* _listenedEntry = nullptr;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

class NoAdsPlusOffer : public NoAdsOffer {
public:
    std::string Name() const override { return "NoAdsPlusOffer"; }
};

class NoAdsPremiumOffer : public NoAdsOffer {
public:
    std::string Name() const override { return "NoAdsPremiumOffer"; }
};
