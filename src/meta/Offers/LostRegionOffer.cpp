/*
 * Listens for lost regions, asks the queue to show the offer and, once the ad has paid out, moves
 * the region back to its former owner. The latest loss is kept in three members, which the
 * approval copies into the ad's callback.
 */
#include "meta/Offers/LostRegionOffer.h"

#include "engine/core/TypeReflection.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "gameplay/Controllers/AIBattleHandler.h"
#include "gameplay/Services/AdRequest.h"
#include "screens/Offers/OfferPopUp.h"
#include "world/Countries/ICountry.h"
#include "world/Countries/RegionTroops.h"
#include "world/Planet/CountryHandler.h"

void LostRegionOffer::Initialize(EntitySystem& system) {
    SystemHandler* systems = system.Systems();
    _countryHandler = TQ::Gameplay::Planet::CountryHandler::From(systems);
    TQ::Gameplay::Controllers::AIBattleHandler* battles = nullptr;
    // Without a battle handler nothing is subscribed, and the offer appears only if RegionLost is
    // called directly.
    if (systems && SystemHandlerExtension::TryGetEntitySystemComponent(*systems, battles) && battles)
        battles->SubscribeOnRegionLost([this](const auto&, const auto& region, const auto& attacker, const auto& defender) {
            RegionLost(attacker, defender, region);
        });
}

void LostRegionOffer::RegionLost(const std::shared_ptr<ICountry>& attacker, const std::shared_ptr<ICountry>& defender,
                                 const std::shared_ptr<IRegion>& region) {
    _attackerCountry = attacker;
    _defenderCountry = defender;
    _lostRegion = region;
    // The flags are loaded only after the queue has taken the request, so a refused offer costs no
    // loading.
    if (!TryRequestOffer(*this, false)) return;
    if (auto* view = dynamic_cast<TQ::UI::LostRegionOfferPopUp*>(_offerObject))
        view->Initialize(attacker ? attacker->LoadFlag() : nullptr, defender ? defender->LoadFlag() : nullptr);
}

bool LostRegionOffer::TryApproveOffer() {
    // With nobody to show an ad the offer simply closes and the region stays lost.
    if (_onRewardADRequest.Empty()) return true;
    auto request = std::make_shared<LumeGames::LumeAds::AdRequest>(Placement);
    // The reward belongs to the region shown, even when another one is lost meanwhile.
    request->OnReward += [this, attacker = _attackerCountry, defender = _defenderCountry, region = _lostRegion] {
        GiveBack(attacker, defender, region);
    };
    _onRewardADRequest.Invoke(request);
    // Closes the offer without waiting for the ad; the region follows later from the callback.
    return true;
}

void LostRegionOffer::GiveBack(const std::shared_ptr<ICountry>& attacker, const std::shared_ptr<ICountry>& defender,
                               const std::shared_ptr<IRegion>& region) {
    if (!_countryHandler || !attacker || !defender || !region) return;
    // Taken back meanwhile, or passed on to a third country: nothing to give back.
    if (!attacker->GetRegion(region->Key())) return;
    _countryHandler->Deselect();
    _countryHandler->SwitchRegion(attacker, region, defender, true);
    RegionTroops::Remove(*region);
    // The class is looked up by its registered name, so this code needs no include of it; if the
    // name is not registered, nothing is dropped.
    if (const auto* inter = Engine::TypeRegistry::Instance().Find(InterstitialOfferType)) _onInterrupt.Invoke(inter->type);
}

ENGINE_TYPE(LostRegionOffer, "LostRegionOffer", TQ::Offers::OfferBase, IEntityComponentInit, TQ::Offers::IOfferInterrupter);
