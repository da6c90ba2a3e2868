// One frame of the runtime over an EntitySystem host holding N update components and
// N tickables, and, for comparison, over N plain scene components.
#include <benchmark/benchmark.h>

#include "engine/core/LogOutput.h"
#include "engine/core/TypeReflection.h"
#include "engine/scene/Runtime.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/EntitySystem/IEntityComponentUpdate.h"
#include "framework/EntitySystem/TickableEntity.h"

namespace {
// Times whole runtime steps in two set-ups: an entity host holding 2n entity components, and one
// scene object holding n ordinary components. HostScene describes the first scene as JSON, and the
// ENGINE_TYPE lines register the component classes under the names that JSON uses.
// BM_EntitySystemFrame loads that scene, checks the component count and steps the runtime, while
// BM_SceneComponentFrame adds its components directly. Both divide the elapsed time by the
// components stepped, so their per_component figures can be set side by side.
class BenchUpdate : public Engine::Object, public IEntityComponentUpdate {
public:
    float total = 0.0f;
    void Update(float delta, EntitySystem&) override { total += delta; }
};

class BenchTicker : public TickableEntity {
public:
    int ticks = 0;

protected:
    float TickTime() override { return 1.0f; }
    void Tick() override { ++ticks; }
};

class BenchSceneComponent : public Engine::Component {
public:
    float total = 0.0f;
    // Update gets no delta here, so a constant stands in and the work stays one float addition, as
    // in BenchUpdate.
    void Update() override { total += 0.016f; }
};

Engine::Json HostScene(int n) {
    Engine::Json list = Engine::Json::array();
    for (int i = 0; i < n; ++i) list.push_back({{"$type", "Bench.BenchUpdate"}});
    for (int i = 0; i < n; ++i) list.push_back({{"$type", "Bench.BenchTicker"}});
    Engine::Json scene = {{"name", "Bench"}, {"objects", Engine::Json::array()}};
    // The $ref text is the name of the object pushed next, so the two must change together.
    scene["objects"].push_back({{"name", "Systems"},
                                {"components",
                                 {{{"$type", "SystemHandler"},
                                   {"_systems", {{{"_name", "Host"}, {"_objectHandler", {{"$ref", "Host"}}}}}}}}}});
    // The list repeats two classes n times each, which is why duplication has to be allowed.
    scene["objects"].push_back(
        {{"name", "Host"}, {"components", {{{"$type", "EntitySystem"}, {"allowDuplication", true}, {"_componentsList", list}}}}});
    return scene;
}
}  // namespace

ENGINE_TYPE(BenchUpdate, "Bench.BenchUpdate", IEntityComponentUpdate);
ENGINE_TYPE(BenchTicker, "Bench.BenchTicker", TickableEntity);

static void BM_EntitySystemFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Engine::LogOutput::SetConsole(false);
    Engine::Runtime rt;
    rt.LoadSceneNow(HostScene(n), "Bench");
    auto* host = rt.FindObjectOfType<EntitySystem>();
    // Tickers count among the update components too: n = 1000 must give 2000.
    if (!host || host->UpdateComponents().size() != static_cast<size_t>(2 * n)) {
        state.SkipWithError("the host did not boot with every component");
        return;
    }
    // Untimed steps keep first-frame work out of the measurement.
    for (int i = 0; i < 3; ++i) rt.Step(1.0 / 60);
    for (auto _ : state) rt.Step(1.0 / 60);
    state.counters["components"] = 2.0 * n;
    // Rate plus invert gives time divided by count: 1000 iterations at n = 1000 are 2,000,000
    // component frames, so 2 s would show as 1 microsecond.
    state.counters["per_component"] =
        benchmark::Counter(2.0 * n * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    Engine::LogOutput::SetConsole(true);
}
BENCHMARK(BM_EntitySystemFrame)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

static void BM_SceneComponentFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Engine::Runtime rt;
    Engine::GameObject* root = rt.CreateObject("Root");
    for (int i = 0; i < n; ++i) root->AddComponent<BenchSceneComponent>();
    rt.Step(1.0 / 60);
    for (auto _ : state) rt.Step(1.0 / 60);
    state.counters["per_component"] =
        benchmark::Counter(static_cast<double>(n) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SceneComponentFrame)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
