/*
 * Offers the flag of a destroyed country as a skin in return for a rewarded ad. The tracker's
 * event leads to CountryDestroyed, which records the key, requests the offer and fills its pop-up.
 * Approving sends the ad request, and its reward unlocks and selects the flag.
 */
#include "meta/Offers/SkinOffer.h"

#include "engine/core/TypeReflection.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "gameplay/Controllers/CountryStatusTracker.h"
#include "gameplay/Services/AdRequest.h"
#include "meta/Offers/LostRegionOffer.h"
#include "meta/Skins/SkinShop.h"
#include "screens/Offers/OfferPopUp.h"
#include "world/Countries/ICountry.h"

using TQ::Gameplay::Services::SkinType;

void SkinOffer::Initialize(EntitySystem& system) {
    _skinShop = nullptr;
    SystemHandler* systems = system.Systems();
    if (!systems) return;
    SystemHandlerExtension::TryGetEntitySystemComponent(*systems, _skinShop);
    TQ::Gameplay::Controllers::CountryStatusTracker* tracker = nullptr;
    if (SystemHandlerExtension::TryGetEntitySystemComponent(*systems, tracker) && tracker)
        tracker->OnCountryDestroyed += [this](std::shared_ptr<ICountry> country) { CountryDestroyed(country); };
}

void SkinOffer::CountryDestroyed(const std::shared_ptr<ICountry>& country) {
    if (!country) return;
    // Set before the request, so the key is in place by the time TryApproveOffer reads it.
    _flagKey = country->Key();
    if (!TryRequestOffer(*this, false)) return;
    Engine::SpritePtr flag;
    if (_skinShop) {
        // Runs even if the ad is later declined; unlocking is left to the reward.
        _skinShop->ExploreSkinItem(SkinType::Flag, _flagKey);
        flag = _skinShop->GetFlag(_flagKey);
    }
    // Covers both a missing shop and a shop without this flag.
    if (!flag) flag = country->LoadFlag();
    if (auto* view = dynamic_cast<TQ::UI::SkinOfferPopUp*>(_offerObject)) view->Initialize(flag, country->Name());
}

bool SkinOffer::TryApproveOffer() {
    if (_onRewardADRequest.Empty()) return true;
    auto request = std::make_shared<LumeGames::LumeAds::AdRequest>(Placement);
    // The flag shown is the one paid for, even when another country falls meanwhile.
    request->OnReward += [this, key = _flagKey] { Unlock(key); };
    _onRewardADRequest.Invoke(request);
    return true;
}

void SkinOffer::Unlock(const std::string& key) {
    if (_skinShop) {
        // Unlocked before it is selected, so the selection meets an item already owned.
        _skinShop->UnlockSkinItem(SkinType::Flag, key, true);
        _skinShop->SelectSkinItem(SkinType::Flag, key);
    }
    // The type is looked up by its registered name, so this file needs no include for it; if the
    // name is not registered, no interrupt is raised.
    if (const auto* inter = Engine::TypeRegistry::Instance().Find(LostRegionOffer::InterstitialOfferType)) _onInterrupt.Invoke(inter->type);
}

ENGINE_TYPE(SkinOffer, "SkinOffer", TQ::Offers::OfferBase, IEntityComponentInit, TQ::Offers::IOfferInterrupter);
