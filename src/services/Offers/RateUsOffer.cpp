/*
 * Requests the offer when a gameplay event with the fight code arrives, unless an approval is
 * already recorded. Initialize loads that record before it subscribes, EventTriggered reads it,
 * and TryApproveOffer sets it both in memory and in the save.
 */
#include "services/Offers/RateUsOffer.h"

#include "engine/core/TypeReflection.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/SaveSystem/SaveLoad/SaveLoad.h"
#include "framework/SaveSystem/SaveManager.h"
#include "gameplay/Controllers/GameplayEventTracker.h"
#include "gameplay/Services/Neighbours.h"
#include "services/Vostrand/AppReview.h"

void RateUsOffer::Initialize(EntitySystem& system) {
    auto* saves = TQ::Gameplay::SaveLoad::SaveLoad::Saves();
    // Without a save service the flag is false, so fights still request the offer.
    _rateApproved = saves && saves->Load<bool>(ApprovedKey, false, saves->DefaultCacheSettings());
    std::weak_ptr<bool> alive = _alive;
    if (auto* bus = TQ::Gameplay::Services::FindNeighbour<TQ::Gameplay::Controllers::GameplayEventTracker>(system.Systems()))
        bus->OnEventTriggered += [this, alive](const std::string& code, const TQ::Gameplay::Base::EventArgs&) {
            if (auto live = alive.lock(); live && *live) EventTriggered(code);
        };
}

void RateUsOffer::EventTriggered(const std::string& code) {
    if (code == FightCode && !_rateApproved) TryRequestOffer(*this, false);
}

bool RateUsOffer::TryApproveOffer() {
    if (auto* review = AppReview::Instance()) review->RateAndReview();
    // Set even when no review service or save is available, so later fights in the same session
    // stop requesting the offer.
    _rateApproved = true;
    if (auto* saves = TQ::Gameplay::SaveLoad::SaveLoad::Saves()) saves->Save<bool>(ApprovedKey, true, saves->DefaultCacheSettings());
    return true;
}

ENGINE_TYPE(RateUsOffer, "RateUsOffer", TQ::Offers::OfferBase, IEntityComponentInit);
