/*
 * Turns finished battles into ad offers that give back lost troops. Initialize subscribes
 * BattleEnd, which keeps the battle's data, weighs the losses with GetTotalRestore, counts the
 * battle and on every n-th one requests the offer. Approving sends an ad request whose reward
 * callback runs Restore on the kept data; rejecting raises the saved refusal count that
 * RestoreProcentage reads. The data must therefore be stored before the offer is requested.
 */
#include "meta/Offers/RestoreArmyByAdOffer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/TypeReflection.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/SaveSystem/SaveLoad/SaveLoad.h"
#include "framework/SaveSystem/SaveManager.h"
#include "gameplay/Controllers/Battle/BattleHandler.h"
#include "gameplay/Controllers/PlayerCountryHandler.h"
#include "screens/Offers/OfferPopUp.h"
#include "world/Countries/RegionTroops.h"
#include "world/Planet/PlanetSystem.h"
#include "world/Units/GenerationArmyData.h"
#include "world/Units/UnitLoader.h"

namespace {
Game::SaveSystem::Core::SaveManager* Saves() { return TQ::Gameplay::SaveLoad::SaveLoad::Saves(); }
// Gives 0 both for a key that has no stored value and when there is no save manager.
int LoadCount(const char* key) {
    auto* saves = Saves();
    return saves ? saves->Load<int>(key, 0, saves->DefaultCacheSettings()) : 0;
}
void StoreCount(const char* key, int value) {
    if (auto* saves = Saves()) saves->Save<int>(key, value, saves->DefaultCacheSettings());
}
}  // namespace

int RestoreArmyByAdOffer::FightsCount() { return LoadCount(FightsCountKey); }
int RestoreArmyByAdOffer::RefusedOffersCount() { return LoadCount(RefusedCountKey); }

float RestoreArmyByAdOffer::RestoreProcentage() const {
    // Guards the division below against a step count of zero or less.
    const int steps = std::max(1, _returnProcentageSteps);
    // The whole-number division makes the share jump instead of climb: with 3 steps, 2 refusals
    // give 2 / 3 = 0 and a share of 0.5, while 3 give 1 and 0.75.
    const float k = std::clamp(float(RefusedOffersCount() / steps), 0.0f, 1.0f);
    return _minReturnProcentage + (_maxReturnProcentage - _minReturnProcentage) * k;
}

// Sums loss times unit power over the attacking regions. With 100 units at the start, 60 left and
// a power of 5 each, a stack adds 40 x 5 = 200, which alone stays below the default minimum of
// 300.
float RestoreArmyByAdOffer::GetTotalRestore(const BattleData& battle) const {
    const UnitLoader* units = TQ::Gameplay::Planet::PlanetSystem::UnitsIn(_systems);
    if (!units) return 0;
    const auto& armies = units->ArmiesDictionary();
    float total = 0;
    for (const auto& entry : battle) {
        auto current = entry.AttackerRegion() ? RegionTroops::Of(*entry.AttackerRegion()) : nullptr;
        const auto& start = entry.StartRegionArmy();
        if (!current || !start) continue;
        // Start and current stacks are paired by index, so the shorter list sets the limit and
        // neither is read past its end.
        const size_t n = std::min(current->Data.size(), start->Data.size());
        for (size_t i = 0; i < n; ++i) {
            const float loss = start->Data[i].Amount - current->Data[i].Amount;
            // A stack that grew must not offset the losses of the others.
            if (loss < 0) continue;
            auto army = armies.find(current->Data[i].ArmyKey);
            if (army == armies.end() || !army->second) continue;
            total += loss * float(army->second->GetPower(current->Data[i].Level));
        }
    }
    return total;
}

void RestoreArmyByAdOffer::Initialize(EntitySystem& system) {
    _systems = system.Systems();
    _battleHandler = nullptr;
    _playerCountryHandler = nullptr;
    if (!_systems) return;
    SystemHandlerExtension::TryGetEntitySystemComponent(*_systems, _playerCountryHandler);
    if (SystemHandlerExtension::TryGetEntitySystemComponent(*_systems, _battleHandler) && _battleHandler)
        _battleHandler->OnBattleEnd += [this](const std::shared_ptr<IRegion>& a, const std::shared_ptr<IRegion>& d, const BattleData& b,
                                              bool conquered) { BattleEnd(a, d, b, conquered); };
}

void RestoreArmyByAdOffer::BattleEnd(const std::shared_ptr<IRegion>&, const std::shared_ptr<IRegion>& defender, const BattleData& battle,
                                     bool) {
    auto player = _playerCountryHandler ? _playerCountryHandler->PlayerCountry() : nullptr;
    if (!player || !defender) return;
    const auto& regions = player->Regions();
    if (std::find(regions.begin(), regions.end(), defender) == regions.end()) return;
    _currentBattleData = battle;
    const float power = GetTotalRestore(_currentBattleData);
    if (power < float(_minimumPowerToRestore)) return;
    // Only battles that passed the power check are counted. At a rate of 3 the 3rd, 6th and 9th of
    // them ask for the offer; a rate of zero or less asks for none, and testing that first avoids
    // a modulo by zero.
    const int fights = FightsCount() + 1;
    StoreCount(FightsCountKey, fights);
    if (_executionRate <= 0 || fights % _executionRate != 0) return;
    if (!TryRequestOffer(*this, false)) return;
    if (auto* view = dynamic_cast<TQ::UI::ArmyByADOfferPopUp*>(_offerObject))
        view->UpdateIncome(Engine::Format::Apply("{0:0}", double(power)) + "<sprite=30>");
}

bool RestoreArmyByAdOffer::TryApproveOffer() {
    // Read before the request, because the reward callback sets the refusals back to 0 and a later
    // reading would give the minimum share.
    const float share = RestoreProcentage();
    if (_onRewardADRequest.Empty()) return true;
    auto request = std::make_shared<LumeGames::LumeAds::AdRequest>(Placement);
    request->OnReward += [this, share] {
        StoreCount(RefusedCountKey, 0);
        Restore(share);
    };
    _onRewardADRequest.Invoke(request);
    return true;
}

void RestoreArmyByAdOffer::Restore(float share) {
    for (const auto& entry : _currentBattleData) {
        auto current = entry.AttackerRegion() ? RegionTroops::Of(*entry.AttackerRegion()) : nullptr;
        const auto& start = entry.StartRegionArmy();
        if (!current || !start) continue;
        const size_t n = std::min(current->Data.size(), start->Data.size());
        for (size_t i = 0; i < n; ++i) {
            // Adds back part of the loss: a stack that fell from 100 to 60 gets 40 x 0.5 = 20 at a
            // share of 0.5 and ends at 80.
            const float loss = start->Data[i].Amount - current->Data[i].Amount;
            if (loss >= 0) current->Data[i].Amount += loss * share;
        }
    }
}

bool RestoreArmyByAdOffer::TryRejectOffer() {
    StoreCount(RefusedCountKey, RefusedOffersCount() + 1);
    return true;
}

void RestoreArmyByAdOffer::Reflect(Engine::TypeBuilder<RestoreArmyByAdOffer>& t) {
    t.Field("_executionRate", &RestoreArmyByAdOffer::_executionRate)
        .Field("_minReturnProcentage", &RestoreArmyByAdOffer::_minReturnProcentage)
        .Field("_maxReturnProcentage", &RestoreArmyByAdOffer::_maxReturnProcentage)
        .Field("_returnProcentageSteps", &RestoreArmyByAdOffer::_returnProcentageSteps)
        .Field("_minimumPowerToRestore", &RestoreArmyByAdOffer::_minimumPowerToRestore);
}

ENGINE_TYPE(RestoreArmyByAdOffer, "RestoreArmyByAdOffer", TQ::Offers::OfferBase, IEntityComponentInit);
