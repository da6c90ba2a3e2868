/*
 * Checks when and in what order a planet calls the hooks of its components. The components write
 * to one shared log, which the test compares with the expected sequence before initialization,
 * after it, after a frame and after deactivation. A second test checks that child objects handed
 * over for destruction stay attached until the frame is stepped.
 */
#include <gtest/gtest.h>

#include "engine/scene/Runtime.h"
#include "engine/time/Time.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "world/Planet/PlanetSystem.h"

using namespace TQ::Gameplay::Planet;

namespace {

struct Calls {
    std::vector<std::string> log;
};

class Probe : public Engine::Object,
              public IPlanetComponentInit,
              public IPlanetComponentUpdate,
              public IPlanetComponentDisable {
public:
    Probe(Calls& c, std::string n) : calls(c), name(std::move(n)) {}
    void Init(PlanetSystem&) override { calls.log.push_back("init " + name); }
    void Update(float, PlanetSystem&) override { calls.log.push_back("update " + name); }
    void Disable(PlanetSystem&) override { calls.log.push_back("disable " + name); }
    Calls& calls;
    std::string name;
};

class UpdateOnly : public Engine::Object, public IPlanetComponentUpdate {
public:
    explicit UpdateOnly(Calls& c) : calls(c) {}
    // A frame without a positive delta is logged as "tick 0", so a lost time step shows up as a
    // mismatch.
    void Update(float delta, PlanetSystem&) override { calls.log.push_back(delta > 0 ? "tick" : "tick 0"); }
    Calls& calls;
};

}  // namespace

TEST(PlanetSystem, HooksRunInListOrderAndUpdatesOncePerComponent) {
    Engine::Runtime runtime;
    Calls calls;
    auto* o = runtime.CreateObject("Planet");
    auto* planet = o->AddComponent<PlanetSystem>();
    auto* systems = o->AddComponent<SystemHandler>();
    auto a = std::make_shared<Probe>(calls, "a");
    planet->Add(a);
    planet->Add(std::make_shared<UpdateOnly>(calls));
    // Init and disable run once per list entry, so "a" appears twice in those logs, while update
    // runs once per component.
    planet->Add(a);  // listed twice
    runtime.Step(0.016);
    EXPECT_TRUE(calls.log.empty());  // nothing before Initialize
    planet->Initialize(*systems);
    EXPECT_EQ(calls.log, (std::vector<std::string>{"init a", "init a"}));
    EXPECT_EQ(planet->Systems(), systems);
    EXPECT_FALSE(planet->Initialized);
    calls.log.clear();
    runtime.Step(0.016);
    EXPECT_EQ(calls.log, (std::vector<std::string>{"update a", "tick"}));
    calls.log.clear();
    // Deactivating runs the disable hooks at once, with no step in between. The component that has
    // only an update hook leaves no trace here.
    o->SetActive(false);
    EXPECT_EQ(calls.log, (std::vector<std::string>{"disable a", "disable a"}));
}

TEST(PlanetSystem, DestroyObjectsWaitsForTheEndOfTheFrame) {
    Engine::Runtime runtime;
    auto* o = runtime.CreateObject("Planet");
    auto* planet = o->AddComponent<PlanetSystem>();
    auto* a = runtime.CreateObject("A", o);
    auto* b = runtime.CreateObject("B", o);
    planet->DestroyObjects({a, b});
    // An empty request is accepted and does not cancel the one before it: both children are still
    // removed by the next step.
    planet->DestroyObjects({});
    EXPECT_EQ(o->ChildCount(), 2u);
    runtime.Step(0.016);
    EXPECT_EQ(o->ChildCount(), 0u);
}
