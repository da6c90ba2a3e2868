#pragma once
// The HUD ticker: every second, once the player has a country, the income per second goes
// into the top bar, the bar's calendar moves one day on and the main panel's strike timer
// is refreshed. The bar's statistics (forces in the capital, regions, income) are rewritten
// at every income change and, from the player's country on, at every change of that
// country; that country's selection also shows the bar. The strike buttons of the main and
// nuke panels go to the strike controller, and its selection mode swaps the main panel's
// strike button for the nuke panel.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/WeakRef.h"
#include "framework/EntitySystem/IEntityComponentDisable.h"
#include "framework/EntitySystem/IEntityComponentInit.h"
#include "framework/EntitySystem/TickableEntity.h"
#include "framework/Economy/Base/BigNumber.h"
#include "world/Countries/ICountry.h"
#include "world/Units/GenerationArmyData.h"

namespace TQ::Gameplay::Currency {
class Wallet;
}
namespace TQ::Gameplay::Services {
class ITopPanel;
class IMainPanel;
class INukePanel;
class INukeController;
}  // namespace TQ::Gameplay::Services

namespace TQ::Gameplay::Controllers {

class IncomeHandler;
class PlayerCountryHandler;

class UIHandler : public TickableEntity, public IEntityComponentInit, public IEntityComponentDisable {
public:
    using BigNumber = TQ::Gameplay::Base::BigNumber;
    using CountryPtr = std::shared_ptr<ICountry>;
    using ArmiesData = std::vector<std::shared_ptr<GenerationArmyData>>;

    // Queries
    const ArmiesData& ArmiesList() const { return armiesData; }
    // The top bar's calendar; all zero without a top bar.
    void GetCurrentDate(int& day, int& month, int& year) const;
    // "<tag><level>" for every listed army type the capital has, in list order.
    std::string ForcesText(const ICountry& country) const;
    // The strike controller found at start; null where the scene has none.
    Services::INukeController* NukeControllerInUse() const { return nukeController; }

    // Changes
    void Initialize(EntitySystem& system) override;
    void Disable() override;
    // The army types the forces text lists (authored as army keys of the planet's tables).
    void SetArmiesData(ArmiesData data) { armiesData = std::move(data); }
    void UpdateIncome(const BigNumber& income);
    void OnNukeSelectionChanged(bool selection);
    void OnCountryChanged(TQ::Gameplay::Base::IChangeNotifier& sender);
    void OnPlayerCountrySelected(const CountryPtr& country);

    // After every calendar step: day, month, year.
    Engine::Event<int, int, int> OnDateChanged;

    static void Reflect(Engine::TypeBuilder<UIHandler>& t);

protected:
    float TickTime() override { return 1.0f; }
    void Tick() override;

private:
    void OnWalletChanged(TQ::Gameplay::Currency::Wallet&) {}
    std::string IncomeText() const;
    void WriteStats();

    Services::ITopPanel* topPanel = nullptr;
    Services::IMainPanel* mainPanel = nullptr;
    Services::INukePanel* nukePanel = nullptr;
    ArmiesData armiesData;
    std::vector<std::string> _armyKeys;  // authored; resolved at initialisation
    IncomeHandler* incomeHandler = nullptr;
    PlayerCountryHandler* playerCountryHandler = nullptr;
    Services::INukeController* nukeController = nullptr;
    Engine::WeakRef<TQ::Gameplay::Currency::Wallet> _wallet;
    Engine::ListenerId _walletListener = 0;
    // The country whose change event is chained, and the listener there.
    std::weak_ptr<ICountry> _chainedCountry;
    Engine::ListenerId _countryListener = 0;
};

}  // namespace TQ::Gameplay::Controllers
