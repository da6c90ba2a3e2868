// One frame of an entity host: N plain update components and N tickables (1 s period at
// 60 frames per second, so about one frame in sixty ticks each of them).
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/LogOutput.h"
#include "engine/scene/Runtime.h"
#include "engine/time/Time.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/EntitySystem/TickableEntity.h"
#include "framework/SystemHandler/SystemHandler.h"

namespace {

class Accumulate : public Engine::Object, public IEntityComponentUpdate {
public:
    void Update(float delta, EntitySystem&) override { total += delta; }
    float total = 0;
};

class Counter : public TickableEntity {
protected:
    float TickTime() override { return 1.0f; }
    void Tick() override { ++ticks; }

public:
    int ticks = 0;
};

void EntityFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Engine::LogOutput::SetConsole(false);
    Engine::Runtime runtime;
    auto* handler = runtime.CreateObject("SystemHandler")->AddComponent<SystemHandler>();
    Engine::GameObject* object = runtime.CreateObject("Host");
    auto* host = object->AddComponent<EntitySystem>();
    // Duplicates of one class are allowed here, so no error line per component.
    host->SetAllowDuplication(true);
    for (int i = 0; i < n; ++i) {
        host->AddEntityComponent(std::make_shared<Accumulate>());
        host->AddEntityComponent(std::make_shared<Counter>());
    }
    handler->AddSystem(object);
    host->Initialize(*handler);

    for (auto _ : state) {
        state.PauseTiming();
        Engine::Time::BeginFrame(1.0 / 60.0);
        state.ResumeTiming();
        host->Update();
    }
    benchmark::DoNotOptimize(host->UpdateComponents().data());
    const double components = 2.0 * n;
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * components));
    // Seconds per component, shown with an SI prefix (n = nanoseconds).
    state.counters["per_component"] = benchmark::Counter(static_cast<double>(state.iterations()) * components,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    Engine::LogOutput::SetConsole(true);
}

}  // namespace

BENCHMARK(EntityFrame)->Arg(500)->Arg(5000)->Arg(50000)->Unit(benchmark::kMicrosecond);
