// One economy second with the player holding 500 regions (half factory, half economic, three
// buildings each): a growth tick over the factory regions, a recomputation of the income and
// the upgrade panel's refresh of a selected factory region.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/io/DataDirectory.h"
#include "engine/scene/Runtime.h"
#include "engine/time/Time.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "framework/UI/Base/UIContainer.h"
#include "framework/UI/Base/UIService.h"
#include "gameplay/Controllers/Battle/BattleHandler.h"
#include "gameplay/Controllers/Economy/ArmyGenerationBooster.h"
#include "gameplay/Controllers/Economy/IncomeBooster.h"
#include "gameplay/Controllers/Economy/IncomeHandler.h"
#include "gameplay/Controllers/Economy/RegionArmyHandler.h"
#include "gameplay/Controllers/Economy/UpgradeHandler.h"
#include "gameplay/Controllers/FunnelHandler.h"
#include "gameplay/Controllers/PlayerCountryHandler.h"
#include "gameplay/Services/IFactoryUpgradePanel.h"
#include "world/Countries/Country.h"
#include "world/Countries/Region.h"
#include "world/Countries/RegionTroops.h"
#include "world/Countries/RegionTypes.h"
#include "world/Planet/PlanetSystem.h"
#include "world/Units/UnitLoader.h"

using namespace TQ::Gameplay::Controllers;
using TQ::Gameplay::Services::UpgradeData;

namespace {

// Keeps what the controller hands it, as a panel does before drawing.
class SinkPanel : public Engine::Component, public TQ::Gameplay::Services::IFactoryUpgradePanel {
public:
    // The empty overrides keep drawing and button wiring out of the measurement; only SetItems and
    // UpdatePower store anything.
    void Initialize() override {}
    // The copy is deliberate work: it costs what a panel pays to keep its rows, and its size is
    // reported as a counter at the end.
    void SetItems(const std::vector<UpgradeData>& list, float) override { items = list; }
    void Show() override {}
    void Hide() override {}
    void RegisterResetTypeCallback(std::function<void(bool)>) override {}
    void SetResetAbility(bool) override {}
    void RegisterBoostCallback(std::function<void()>) override {}
    void UpdateBoostButton(const std::string&, bool) override {}
    void UpdatePower(float current, float maximum) override { power = current + maximum; }
    void SetAttackAvailable(bool) override {}
    void RegisterSendArmyButton(std::function<void()>) override {}
    // There are no item widgets behind this panel, so a lookup finds nothing whatever the key.
    TQ::Gameplay::Services::IUpgradeItem* GetItem(const std::string&, int) override { return nullptr; }
    std::vector<UpgradeData> items;
    float power = 0;
};

// Builds the JSON form of a progression, with the multiplier fixed at 1 so that the tables vary
// only in type, start value and denominator.
Engine::Json Prog(int type, float start, float denominator) {
    return {{"type", type}, {"startValue", start}, {"denominator", denominator}, {"multiplier", 1}};
}

// Creates the army and building tables through the type registry, which fills the fields by their
// JSON names; a misspelt name here would not be caught by the compiler.
UnitLoader Tables() {
    auto& registry = Engine::TypeRegistry::Instance();
    auto army = [&](const char* key, const Engine::Json& power) {
        return std::shared_ptr<GenerationArmyData>(
            registry.CreateAs<GenerationArmyData>("GenerationArmyData", {{"_key", key}, {"_maxLevel", 10}, {"_power", power}}));
    };
    // The fields are taken by value, so the shared maximum level and price can be added to this
    // copy. The type argument chooses between a factory, which needs an army key, and a plain
    // building with an income.
    auto building = [&](const char* type, Engine::Json fields) {
        fields["_maxLevel"] = 10;
        fields["_price"] = Prog(2, 100, 1.5f);
        return std::shared_ptr<GenerationBuildingData>(registry.CreateAs<GenerationBuildingData>(type, fields));
    };
    // Each _armyKey has to equal the _key of an army in the first list, as "tank" and "ship" do,
    // because the link between factory and army is made by text alone.
    return UnitLoader({army("tank", Prog(1, 3, 2)), army("ship", Prog(0, 4, 1))},
                        {building("GenerationFactoryData", {{"_key", "TANK_FACTORY"}, {"_armyKey", "tank"}, {"_maxUnitsCount", 1000000}}),
                         building("GenerationFactoryData", {{"_key", "SHIP_YARD"}, {"_armyKey", "ship"}, {"_maxUnitsCount", 1000000}}),
                         building("GenerationBuildingData", {{"_key", "FARM"}, {"_income", Prog(2, 10, 1.2f)}}),
                         building("GenerationBuildingData", {{"_key", "MINE"}, {"_income", Prog(1, 4, 2)}})});
}

void EconomySecond(benchmark::State& state) {
    const int regions = int(state.range(0));
    // The data directory is pointed at a temporary folder before any component exists, so nothing
    // the handlers save lands in a real player's data. The folder is removed at the end.
    auto data = std::filesystem::temp_directory_path() / "orb-bench-economy";
    std::filesystem::create_directories(data);
    Engine::DataDirectory::Set(data);

    Engine::Runtime runtime;
    auto* systemsObject = runtime.CreateObject("Systems");
    auto* systems = systemsObject->AddComponent<SystemHandler>();
    // A bare planet that only carries the tables.
    auto* planetObject = runtime.CreateObject("Planet");
    planetObject->AddComponent<TQ::Gameplay::Planet::PlanetSystem>()->Units() = Tables();
    systems->AddSystem(planetObject);
    auto* ui = runtime.CreateObject("UI");
    auto* container = ui->AddComponent<TQ::UI::UIContainer>();
    // The panel is created as a child of the object that carries the container, and the container
    // is handed to the UI service before that is initialised, so the panel is in place when the
    // upgrade handler starts.
    auto* panel = runtime.CreateObject("FactoryUpgradePanel", ui)->AddComponent<SinkPanel>();
    auto* uiServiceObject = runtime.CreateObject("UIService");
    auto* uiService = uiServiceObject->AddComponent<TQ::UI::UIService>();
    uiService->AddContainer(container);
    auto* hostObject = runtime.CreateObject("Controllers");
    auto* host = hostObject->AddComponent<EntitySystem>();
    // Returns the pointer that the host gives back. The host keeps the component alive, so these
    // pointers must not be used after the runtime is gone.
    auto add = [&](auto component) { return host->AddEntityComponent(component); };
    auto* player = add(std::make_shared<PlayerCountryHandler>());
    add(std::make_shared<FunnelHandler>());
    add(std::make_shared<BattleHandler>());
    auto* growth = add(std::make_shared<RegionArmyHandler>());
    auto* income = add(std::make_shared<IncomeHandler>());
    add(std::make_shared<ArmyGenerationBooster>());
    add(std::make_shared<IncomeBooster>());
    auto* upgrades = add(std::make_shared<UpgradeHandler>());
    systems->AddSystem(uiServiceObject);
    systems->AddSystem(hostObject);
    uiService->Initialize(*systems);
    host->Initialize(*systems);

    auto country = std::make_shared<Country>("Player", "PL", nullptr);
    for (int i = 0; i < regions; ++i) {
        auto region = std::make_shared<Region>("R" + std::to_string(i));
        // Even indices become factory regions: 500 regions give 250 of each kind, and R0, the
        // first, is a factory.
        bool factory = i % 2 == 0;
        for (const char* key : factory ? std::vector<const char*>{"TANK_FACTORY", "SHIP_YARD", "FARM"}
                                       : std::vector<const char*>{"FARM", "MINE", "FARM"}) {
            region->AddBuildingType(key);
            // back() is the building added on the line before. Levels cycle from 1 to 5, so R4
            // gets 5 and R5 gets 1 again, which stays within the table's maximum of 10.
            region->Buildings().back()->SilentSetLevel(1 + i % 5);
        }
        if (factory) RegionTypes::SetFactory(*region);
        else RegionTypes::SetEconomic(*region);
        country->AddRegion(region);
    }
    // Subscriptions are made once all regions, buildings and levels are in place, so the setup
    // above does not run through them.
    country->SubscribeToRegions();
    for (const auto& region : country->Regions()) region->SubscribeToUnits();
    // The player's country is announced before a region is selected, so the handlers know whose
    // country it is when the selection arrives. The selected region is R0, a factory region, which
    // is the case the upgrade panel is measured with.
    player->OnPlayerCountrySelected().Invoke(country);
    upgrades->RegionSelected(country, country->Regions().front(), 0);

    for (auto _ : state) {
        // Every update is a tick: a second and a half per frame.
        Engine::Time::BeginFrame(1.5);
        // The three calls are made directly instead of through the host, so only growth, income
        // and the panel refresh are timed. The 1.5 passed here must agree with the 1.5 given to
        // BeginFrame, or the handlers' steps and the global clock would drift apart.
        growth->Update(1.5f, *host);
        income->UpdateIncome(country);
        upgrades->Update(1.5f, *host);
    }
    benchmark::DoNotOptimize(panel->items.size());
    // The counters let a reader confirm that the run had factories to grow and rows to refresh;
    // zeros would mean that the timing covered almost no work.
    state.counters["factories"] = double(growth->RegionFactories().size());
    state.counters["rows"] = double(panel->items.size());
    std::filesystem::remove_all(data);
}

}  // namespace

BENCHMARK(EconomySecond)->Arg(500)->Unit(benchmark::kMicrosecond);
