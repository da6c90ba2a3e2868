/*
 * Keeps one cached income figure for the player's country and pays it into the wallet. Initialize
 * indexes the building types by key and waits for the country selection; from then on each change
 * of the country, and each new multiplier, runs UpdateIncome, which stores the result and
 * announces it. Tick only pays the stored figure, so it costs no walk over the regions.
 */
#include "gameplay/Controllers/Economy/IncomeHandler.h"

#include "engine/core/TypeReflection.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/Economy/Base/BalanceMaster.h"
#include "framework/Economy/Currency/Wallet.h"
#include "gameplay/Controllers/Economy/BalancePoint.h"
#include "gameplay/Controllers/PlayerCountryHandler.h"
#include "world/Planet/PlanetSystem.h"
#include "world/Countries/RegionBattleMark.h"
#include "world/Units/UnitLoader.h"

namespace TQ::Gameplay::Controllers {

using TQ::Gameplay::Base::BalanceMaster;
using TQ::Gameplay::Currency::ResourceType;
using TQ::Gameplay::Currency::Wallet;

void IncomeHandler::Initialize(EntitySystem& system) {
    playerCountryHandler = system.GetEntityComponent<PlayerCountryHandler>(true);
    playerCountryHandler->OnPlayerCountrySelected() += [this](const CountryPtr& country) { PlayerCountrySelected(country); };
    const UnitLoader* units = TQ::Gameplay::Planet::PlanetSystem::UnitsIn(system.Systems());
    buildingDatas = units ? units->BuildingData() : UnitLoader::Buildings();
    _byKey.clear();
    // emplace leaves an existing key alone, so of two types with one key the first counts. The raw
    // pointers stay valid because buildingDatas shares ownership.
    for (const auto& data : buildingDatas)
        if (data) _byKey.emplace(data->Key(), data.get());
}

void IncomeHandler::PlayerCountrySelected(const CountryPtr& country) {
    if (!country) return;
    // The listener is stored in the country's own event; a shared pointer captured there would
    // keep the country alive for good.
    std::weak_ptr<ICountry> weak = country;
    country->OnChanged() += [this, weak](TQ::Gameplay::Base::IChangeNotifier&) {
        if (auto sender = weak.lock()) UpdateIncome(sender);
    };
    UpdateIncome(country);
}

void IncomeHandler::UpdateIncome(const CountryPtr& country) {
    double sum = 0;
    if (country) {
        for (const auto& region : country->Regions()) {
            if (RegionBattleMark::Has(*region)) continue;
            for (const auto& building : region->Buildings()) {
                if (!building || building->Level() <= 0) continue;
                auto it = _byKey.find(building->Key());
                if (it != _byKey.end()) sum += it->second->GetIncome(building->Level());
            }
        }
    }
    const ICountry* player = playerCountryHandler ? playerCountryHandler->PlayerCountry().get() : nullptr;
    float x = BalancePoint(player, playerCountryHandler);
    // With buildings worth 50, a curve value of 2 and a multiplier of 4 the income is 50 * (2 * 4)
    // = 400. A null country leaves the sum at 0, and listeners are still told.
    _income = BigNumber(float(sum)) * (BalanceMaster::GetValue("incomemult", x) * incomeMultiplier);
    OnIncomeChanged.Invoke(_income);
}

void IncomeHandler::SetIncomeMultiplier(float multiplier, const CountryPtr& country) {
    incomeMultiplier = multiplier;
    UpdateIncome(country);
}

void IncomeHandler::Tick() {
    if (!playerCountryHandler || !playerCountryHandler->PlayerCountry()) return;
    // The full figure is paid per tick and not scaled by tickDelay.
    if (auto* wallet = Wallet::Instance()) wallet->Add(ResourceType::Soft, _income);
}

void IncomeHandler::Reflect(Engine::TypeBuilder<IncomeHandler>& t) { t.Field("tickDelay", &IncomeHandler::tickDelay); }

}  // namespace TQ::Gameplay::Controllers

ENGINE_TYPE(TQ::Gameplay::Controllers::IncomeHandler, "TQ.Gameplay.Controllers.IncomeHandler", TickableEntity, IEntityComponentInit);
