#include "gameplay/Controllers/Economy/ArmyRestorer.h"

#include <algorithm>

#include "engine/core/TypeReflection.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "gameplay/Controllers/Battle/BattleHandler.h"
#include "gameplay/Controllers/PlayerCountryHandler.h"
#include "world/Countries/RegionTroops.h"
#include "world/Planet/CountryHandler.h"
#include "world/Planet/PlanetSystem.h"
#include "world/Units/UnitLoader.h"

namespace TQ::Gameplay::Controllers {

void ArmyRestorer::Initialize(EntitySystem& system) {
    _restoreData.clear();
    _toRemoveData.clear();
    SystemHandler* systems = system.Systems();
    _planet = systems ? systems->GetSystemOfType<TQ::Gameplay::Planet::PlanetSystem>() : nullptr;
    _countryHandler = TQ::Gameplay::Planet::CountryHandler::From(systems);
    if (!systems) return;
    SystemHandlerExtension::TryGetEntitySystemComponent(*systems, _playerCountryHandler);
    if (SystemHandlerExtension::TryGetEntitySystemComponent(*systems, _battleHandler) && _battleHandler) {
        _battleHandler->OnFunnelBattleEnd += [this](const RegionPtr& s, const RegionPtr& e, bool still) { BattleEnd(s, e, still); };
        _battleHandler->OnFunnelBattleStart += [this](const RegionPtr& s, const RegionPtr& e) { BattleStart(s, e); };
    }
}

bool ArmyRestorer::IsPlayerRegion(const RegionPtr& region) const {
    if (!region || !_playerCountryHandler || !_playerCountryHandler->PlayerCountry()) return false;
    const auto& regions = _playerCountryHandler->PlayerCountry()->Regions();
    return std::find(regions.begin(), regions.end(), region) != regions.end();
}

void ArmyRestorer::BattleEnd(const RegionPtr& startRegion, const RegionPtr& finalRegion, bool finalInBattle) {
    if (!finalRegion || finalInBattle) return;
    bool restoreStart = startRegion && !IsPlayerRegion(startRegion);
    bool restoreFinal = !IsPlayerRegion(finalRegion);
    if (restoreStart) RestoreRegion(startRegion);
    if (restoreFinal) RestoreRegion(finalRegion);
}

void ArmyRestorer::BattleStart(const RegionPtr& startRegion, const RegionPtr& finalRegion) {
    if (IsPlayerRegion(startRegion) && IsPlayerRegion(finalRegion)) return;
    RemoveRefillsOf(startRegion);
    RemoveRefillsOf(finalRegion);
}

void ArmyRestorer::RemoveRefillsOf(const RegionPtr& region) {
    if (!region) return;
    _restoreData.erase(std::remove_if(_restoreData.begin(), _restoreData.end(),
                                      [&](const std::shared_ptr<ArmyRestoreData>& d) { return d->WorldRegion == region; }),
                       _restoreData.end());
}

void ArmyRestorer::RebellionCompleted(const CountryPtr&, const RegionPtr& region) {
    if (!region || IsPlayerRegion(region)) return;
    BattleEnd(nullptr, region, _battleHandler && _battleHandler->InBattle(region));
}

void ArmyRestorer::RestoreRegion(const RegionPtr& region) {
    if (!region || !_countryHandler) return;
    RegionPtr start = _countryHandler->GetStartRegionData(region->Key());
    if (!start) return;
    float target = float(RegionTroops::BasePower(*start));
    float current = (_planet ? _planet->Units().GetArmyPower(*region) : 0.0f);
    _restoreData.push_back(std::make_shared<ArmyRestoreData>(start, region, (target - current) / _timeToRestore));
}

void ArmyRestorer::Tick() {
    _toRemoveData.clear();
    for (const auto& refill : _restoreData) {
        IRegion& region = *refill->WorldRegion;
        if (std::dynamic_pointer_cast<RebellionData>(region.GetMetaData(RegionMetaData::Rebellion))) continue;
        auto troops = RegionTroops::Of(region);
        if (!troops) continue;
        const float cap = float(RegionTroops::BasePower(region));
        size_t full = 0;
        for (auto& entry : troops->Data) {
            entry.Amount += refill->PowerByTick;
            if (entry.Amount >= cap) {
                entry.Amount = cap;
                ++full;
            }
        }
        if (full == troops->Data.size()) _toRemoveData.push_back(refill);
    }
    for (const auto& done : _toRemoveData)
        _restoreData.erase(std::remove(_restoreData.begin(), _restoreData.end(), done), _restoreData.end());
}

void ArmyRestorer::Reflect(Engine::TypeBuilder<ArmyRestorer>& t) {
    t.Field("_onlyFromPlayerAttack", &ArmyRestorer::_onlyFromPlayerAttack)
        .Field("_tickTime", &ArmyRestorer::_tickTime)
        .Field("_timeToRestore", &ArmyRestorer::_timeToRestore);
}

}  // namespace TQ::Gameplay::Controllers

ENGINE_TYPE(TQ::Gameplay::Controllers::ArmyRestorer, "TQ.Gameplay.Controllers.ArmyRestorer", TickableEntity, IEntityComponentInit);
