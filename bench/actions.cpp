// One frame of the special actions on the shipped Earth: the gameplay host with the battle
// engine, the enemy attacks, the player's battle flow, the rebellions, the strike and the
// tick switch, while 5 enemy attacks and 20 rebellions run.
//   BM_ActionsFrame          9 s of play at 60 frames a second, per frame: the attacks pay
//                            once a second, the rebellions tick once a second
//   BM_ActionsRebellionTick  a frame in which the rebellions tick and nothing pays
//   BM_ActionsFrameWithPlanes  the first, as a whole runtime frame, with 10 planes in flight
#include <benchmark/benchmark.h>

#include <algorithm>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/LogCapture.h"
#include "engine/core/TypeRegistry.h"
#include "gameplay/Controllers/Collectables/PlaneCreator.h"
#include "engine/scene/Runtime.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "gameplay/Controllers/AIBattleHandler.h"
#include "gameplay/Controllers/Battle/BattleHandler.h"
#include "gameplay/Controllers/FunnelHandler.h"
#include "gameplay/Controllers/GlobalTickSystem.h"
#include "gameplay/Controllers/NukeController.h"
#include "gameplay/Controllers/PlayerBattleHandler.h"
#include "gameplay/Controllers/RebellionHandler.h"
#include "world/Countries/CountryExceptor.h"
#include "world/Countries/RegionTroops.h"
#include "world/Planet/CountryHandler.h"
#include "world/Planet/MeshImporterComponent.h"
#include "presentation/Planet/PlanetMeshFactory.h"
#include "world/Planet/PlanetSystem.h"
#include "world/Units/UnitLoader.h"
#include "engine/core/TypeReflection.h"

using namespace TQ::Gameplay::Controllers;
using namespace TQ::Gameplay::Planet;

namespace {

constexpr int Attacks = 5;
constexpr int Rebellions = 20;
constexpr int Planes = 10;

struct Actions {
    Engine::LogCapture quiet;
    Engine::Runtime runtime;
    SystemHandler* systems = nullptr;
    CountryHandler* countries = nullptr;
    EntitySystem* host = nullptr;
    AIBattleHandler* ai = nullptr;
    RebellionHandler* rebellion = nullptr;
    std::shared_ptr<BattleHandler> battles;
    PlaneCreator* planes = nullptr;
    std::string error;

    explicit Actions(float paymentPeriod, bool withPlanes = false) {
        Engine::Assets::SetRoot(ORB_SOURCE_ASSETS);
        Engine::Assets::ClearCache();
        auto* systemsObject = runtime.CreateObject("Systems");
        systems = systemsObject->AddComponent<SystemHandler>();
        auto* planetObject = runtime.CreateObject("Planet");
        auto* planet = planetObject->AddComponent<PlanetSystem>();
        auto black = std::make_shared<CountryBlacklist>();
        black->SetIdentifiers({"UNDEFINED"});
        planet->Exceptor().SetLists(black, std::make_shared<CountryVoidList>());
        auto loader = std::make_shared<MeshImporterComponent>();
        loader->SetPlanetName("Earth");
        planet->Add(loader);
        planet->Add(std::make_shared<PlanetMeshFactory>());
        countries = planet->Add(std::make_shared<CountryHandler>());
        auto* hostObject = runtime.CreateObject("Controllers");
        host = hostObject->AddComponent<EntitySystem>();
        host->AddEntityComponent(std::make_shared<FunnelHandler>());
        battles = std::make_shared<BattleHandler>();
        battles->SetStates({"Idle"});
        host->AddEntityComponent(battles);
        auto aiHandler = std::make_shared<AIBattleHandler>();
        aiHandler->SetStateUpdate("Idle");
        ai = aiHandler.get();
        host->AddEntityComponent(aiHandler);
        host->AddEntityComponent(std::make_shared<PlayerBattleHandler>());
        auto rebellions = std::make_shared<RebellionHandler>();
        rebellion = rebellions.get();
        host->AddEntityComponent(rebellions);
        host->AddEntityComponent(std::make_shared<NukeController>());
        host->AddEntityComponent(std::make_shared<GlobalTickSystem>());
        if (withPlanes) {
            // The shipped plane kinds, slow enough that all of them stay in flight.
            auto creator = std::make_shared<PlaneCreator>();
            Engine::TypeRegistry::Instance().ReadFields(*creator, Engine::Json::parse(R"({"_collectables": ["Collectables/PlaneData"]})"));
            creator->SetSpeeds(0.5f, 4.0f);
            creator->SetIsTicking(false);
            planes = creator.get();
            host->AddEntityComponent(creator);
        }
        systems->AddSystem(planetObject);
        systems->AddSystem(hostObject);
        planet->Initialize(*systems);

        // The largest playable country is the player's, every region holding troops.
        std::shared_ptr<ICountry> player;
        for (const auto& c : countries->Countries())
            if (!countries->Exceptor().IsBlacklisted(*c) && (!player || c->Regions().size() > player->Regions().size())) player = c;
        countries->SetPlayerCountry(player);
        for (const auto& r : player->Regions()) RegionTroops::Replace(*r, RegionTroops::PlainStrength(200));
        // Rebellions in 20 computer regions, 5 other computer regions attack; no attack can
        // end or be called off, and no new one starts while frames are measured.
        // Each attacker aims at a region of its own: several routes into one region take it sooner.
        std::vector<std::shared_ptr<IRegion>> rebels, attackers;
        std::vector<std::shared_ptr<ICountry>> others;
        for (const auto& c : countries->Countries())
            if (c != player && !countries->Exceptor().IsBlacklisted(*c) && !c->Regions().empty()) others.push_back(c);
        for (size_t i = 0; i < others.size() && int(rebels.size()) < Rebellions; ++i)
            for (const auto& r : others[i]->Regions()) {
                if (int(rebels.size()) == Rebellions) break;
                auto record = std::make_shared<RebellionData>();
                record->CurrentProgress = 1e9f;  // decays, never ends here
                r->AddMetaData(RegionMetaData::Rebellion, record, false);
                rebels.push_back(r);
            }
        std::vector<std::shared_ptr<IRegion>> targets;
        for (size_t i = others.size(); i-- > 0 && int(attackers.size()) < Attacks;) {
            const auto& region = others[i]->Regions().front();
            auto nearest = countries->GetClosestRegionsTo(region, player);
            if (!nearest || nearest->empty() || std::find(targets.begin(), targets.end(), nearest->front()) != targets.end()) continue;
            targets.push_back(nearest->front());
            RegionTroops::Replace(*region, RegionTroops::PlainStrength(1e6f));
            attackers.push_back(region);
        }
        host->Initialize(*systems);
        battles->GameStateChanged("Idle");
        battles->SetRates(0.1f, paymentPeriod);
        ai->GameStateChanged("Idle");
        // A pick of a country whose troops all attack already starts nothing: try again.
        for (int i = 0; i < 200 && int(ai->Battles().size()) < Attacks; ++i) {
            ai->StartNextAttack();
            Frame();
        }
        ai->SetBattleTime(1e9f, 1e9f);
        ai->ResetAITimer();
        for (const auto& r : rebels) RegionTroops::Replace(*r, RegionTroops::PlainStrength(1e6f));
        if (int(ai->Battles().size()) != Attacks) error = "the enemy attacks did not start: " + std::to_string(ai->Battles().size());
        if (int(rebellion->CurrentRebellions().size()) != Rebellions) error = "the rebellions did not start";
        if (planes) {
            for (int i = 0; i < Planes; ++i) planes->Tick();
            runtime.Step(1.0f / 60.0f);
            if (int(planes->Planes().size()) != Planes) error = "the planes did not start: " + std::to_string(planes->Planes().size());
        }
    }

    void Frame() {
        for (auto* c : host->UpdateComponents()) c->Update(1.0f / 60.0f, *host);
    }
};

void BM_ActionsFrame(benchmark::State& state) {
    Actions actions(1.0f);
    if (!actions.error.empty()) state.SkipWithError(actions.error.c_str());
    int frame = 0;
    for (auto _ : state) {
        actions.Frame();
        if (++frame % 60 == 0) actions.rebellion->Tick();
    }
    state.counters["attacks"] = double(actions.ai->Battles().size());
    state.counters["rebellions"] = double(actions.rebellion->CurrentRebellions().size());
}
// The targets fall after about ten payments: 540 frames keep all five attacks running.
BENCHMARK(BM_ActionsFrame)->Unit(benchmark::kMicrosecond)->Iterations(540)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ActionsRebellionTick(benchmark::State& state) {
    Actions actions(1e9f);
    if (!actions.error.empty()) state.SkipWithError(actions.error.c_str());
    for (auto _ : state) {
        actions.Frame();
        actions.rebellion->Tick();
    }
    state.counters["attacks"] = double(actions.ai->Battles().size());
    state.counters["rebellions"] = double(actions.rebellion->CurrentRebellions().size());
}
BENCHMARK(BM_ActionsRebellionTick)->Unit(benchmark::kMicrosecond);

// A whole runtime frame: the host's components, the planes' flight sequences and the scene.
void BM_ActionsFrameWithPlanes(benchmark::State& state) {
    Actions actions(1.0f, true);
    if (!actions.error.empty()) state.SkipWithError(actions.error.c_str());
    int frame = 0;
    for (auto _ : state) {
        actions.runtime.Step(1.0f / 60.0f);
        if (++frame % 60 == 0) actions.rebellion->Tick();
    }
    state.counters["attacks"] = double(actions.ai->Battles().size());
    state.counters["rebellions"] = double(actions.rebellion->CurrentRebellions().size());
    state.counters["planes"] = double(actions.planes ? actions.planes->Planes().size() : 0);
}
BENCHMARK(BM_ActionsFrameWithPlanes)->Unit(benchmark::kMicrosecond)->Iterations(540)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
