// One frame of the battle engine with 200 routes that all pay in that frame (payment
// period 0), against targets strong enough never to fall.
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "engine/scene/Runtime.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "gameplay/Controllers/Battle/BattleHandler.h"
#include "gameplay/Controllers/FunnelHandler.h"
#include "world/Countries/Region.h"
#include "world/Countries/RegionTroops.h"
#include "world/Planet/PlanetSystem.h"
#include "world/Units/UnitLoader.h"

using namespace TQ::Gameplay::Controllers;

namespace {

// Builds a region that holds a single army stack. The army key must be one of those in the
// UnitLoader table below, since the stack names its army only by that key.
std::shared_ptr<Region> RegionWith(const std::string& key, const char* army, float amount, int level) {
    auto region = std::make_shared<Region>(key);
    auto troops = std::make_shared<RegionArmyData>();
    troops->Data.emplace_back(army, amount, level);
    RegionTroops::Replace(*region, troops);
    // The angle comes from the length of the key, not its number: "A7" has two characters and
    // gives 0.02 radians. Sine and cosine form a unit vector, so each region lies 5 units from the
    // centre.
    float lon = float(key.size()) * 0.01f;
    region->SetMiddlePosition(glm::vec3(std::sin(lon), 0.0f, std::cos(lon)) * 5.0f);
    return region;
}

void BattleFrame(benchmark::State& state) {
    const int routes = int(state.range(0));
    auto& registry = Engine::TypeRegistry::Instance();
    // At level 1 this army comes to 3 power a unit, which is where the 90 for 30 units in the
    // route loop comes from.
    auto inf = std::shared_ptr<GenerationArmyData>(registry.CreateAs<GenerationArmyData>(
        "GenerationArmyData", {{"_key", "inf"}, {"_power", {{"type", 1}, {"startValue", 0}, {"denominator", 3}}}}));
    auto enemy = std::shared_ptr<GenerationArmyData>(
        registry.CreateAs<GenerationArmyData>("GenerationArmyData", {{"_key", "ENEMY"}, {"_power", {{"type", 0}, {"startValue", 1}}}}));
    Engine::Runtime runtime;
    auto* systemsObject = runtime.CreateObject("Systems");
    auto* systems = systemsObject->AddComponent<SystemHandler>();
    // A bare planet that only carries the army table.
    auto* planetObject = runtime.CreateObject("Planet");
    // The table is put in place before the host is initialised. The planet itself is never
    // initialised, so no map is loaded.
    planetObject->AddComponent<TQ::Gameplay::Planet::PlanetSystem>()->Units() = UnitLoader({inf, enemy}, {});
    systems->AddSystem(planetObject);
    auto* hostObject = runtime.CreateObject("Gameplay");
    auto* host = hostObject->AddComponent<EntitySystem>();
    auto funnels = std::make_shared<FunnelHandler>();
    auto battles = std::make_shared<BattleHandler>();
    host->AddEntityComponent(funnels);
    host->AddEntityComponent(battles);
    systems->AddSystem(hostObject);
    host->Initialize(*systems);
    // The states are set before GameStateChanged reports "Idle", so the handler already knows the
    // state it is told about. In SetRates, 0.1 is the tenth of the power that a route asks for and
    // 0 is the payment period.
    battles->SetStates({"Idle"});
    battles->SetRates(0.1f, 0.0f);
    battles->GameStateChanged("Idle");

    // Shares ownership of both ends of each route until the function returns, so no region can
    // disappear while its route is being paid.
    std::vector<std::shared_ptr<Region>> keep;
    for (int i = 0; i < routes; ++i) {
        // 30 units set the asked power (a tenth of 90, so the minimum of 10 is asked)...
        auto from = RegionWith("A" + std::to_string(i), "inf", 30, 1);
        auto to = RegionWith("T" + std::to_string(i), "ENEMY", 1e12f, 0);
        keep.push_back(from);
        keep.push_back(to);
        funnels->AddFunell(from, to);
        // ...then enough units that no route runs dry during the measurement.
        RegionTroops::SilentSetAmounts(*RegionTroops::Of(*from), 1e9f);
    }
    // With a payment period of 0 the step of 0.016 does not decide whether a route pays. The
    // counter is read after the loop, so a value below the requested count shows that routes ended
    // during the measurement.
    for (auto _ : state) battles->Update(0.016f, *host);
    state.counters["routes"] = double(funnels->Funnels().size());
}

}  // namespace

BENCHMARK(BattleFrame)->Arg(200)->Unit(benchmark::kMicrosecond);

