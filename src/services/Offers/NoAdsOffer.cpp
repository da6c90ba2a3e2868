/*
 * Requests the offer from two triggers: an interstitial having been shown and a press of the shop
 * entry button. Initialize subscribes to the first and calls ListenToEntry for the second;
 * SetShopEntry repeats that step for a button supplied from code. Both listeners check the shared
 * alive flag before they touch the object.
 */
#include "services/Offers/NoAdsOffer.h"

#include "engine/core/TypeReflection.h"
#include "engine/ui/Button.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "gameplay/Services/Neighbours.h"
#include "services/SDK/ADSInterstitialManager.h"

void NoAdsOffer::Initialize(EntitySystem& system) {
    std::weak_ptr<bool> alive = _alive;
    if (auto* scheduler = TQ::Gameplay::Services::FindNeighbour<TQ::SDK::ADSInterstitialManager>(system.Systems()))
        scheduler->OnInterstitialShown += [this, alive](int) {
            if (auto live = alive.lock(); live && *live) InterstitialShown();
        };
    ListenToEntry();
}

void NoAdsOffer::SetShopEntry(Engine::Button* entry) {
    _shopEntry = entry;
    ListenToEntry();
}

void NoAdsOffer::ListenToEntry() {
    // The button lives in the same scene: the flag keeps a press after the offer harmless.
    Engine::Button* entry = _shopEntry.Get();
    // Without the second test, Initialize followed by SetShopEntry with the same button would add
    // two listeners, and one press would request the offer twice.
    if (!entry || entry == _listenedEntry) return;
    _listenedEntry = entry;
    std::weak_ptr<bool> alive = _alive;
    entry->onClick += [this, alive] {
        if (auto live = alive.lock(); live && *live) ShopEntryPressed();
    };
}

void NoAdsOffer::InterstitialShown() { TryRequestOffer(*this, false); }

void NoAdsOffer::ShopEntryPressed() { TryRequestOffer(*this, true); }

void NoAdsOffer::Reflect(Engine::TypeBuilder<NoAdsOffer>& t) { t.Field("_shopEntry", &NoAdsOffer::_shopEntry); }

ENGINE_TYPE(NoAdsOffer, "NoAdsOffer", TQ::Offers::OfferBase, IEntityComponentInit);
ENGINE_TYPE(NoAdsPlusOffer, "NoAdsPlusOffer", NoAdsOffer);
ENGINE_TYPE(NoAdsPremiumOffer, "NoAdsPremiumOffer", NoAdsOffer);
