/*
 * Provides the components and the fixture that the entity tests share. Each test starts with an
 * empty call log, a fresh runtime and one SystemHandler. AddHost then registers a host and Add
 * lists components on it, but their hooks stay silent until the test calls Initialize on the host.
 * Probe writes its hooks to the shared log, so order can be compared across instances, while
 * Ticker and Pulse record ticks on themselves.
 */
#pragma once
// Hosts built in code under one SystemHandler, booted by hand or by the frame loop.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/TypeReflection.h"
#include "engine/scene/Runtime.h"
#include "engine/time/Time.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/EntitySystem/IEntityComponentDestroy.h"
#include "framework/EntitySystem/IEntityComponentDisable.h"
#include "framework/EntitySystem/IEntityComponentInit.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/EntitySystem/TickableEntity.h"
#include "framework/SystemHandler/SystemHandler.h"

// Every call of the test components, in order.
inline std::vector<std::string>& Calls() {
    // One vector serves every source file that includes this header, and it outlives each test, so
    // whoever reads it must clear it first.
    static std::vector<std::string> calls;
    return calls;
}

// A plain component with every hook; `name` tells instances apart.
class Probe : public Engine::Object,
              public IEntityComponentInit,
              public IEntityComponentUpdate,
              public IEntityComponentDisable,
              public IEntityComponentDestroy {
public:
    explicit Probe(std::string name = "probe") : name(std::move(name)) {}
    void Initialize(EntitySystem&) override {
        initialised = true;
        Calls().push_back("init " + name);
        // Runs after the flag and the log entry are set, so a callback sees this probe as
        // initialised already.
        if (onInit) onInit();
    }
    void Update(float, EntitySystem&) override { ++updates; }
    void Disable() override { Calls().push_back("disable " + name); }
    void Destroy() override { Calls().push_back("destroy " + name); }
    static void Reflect(Engine::TypeBuilder<Probe>& t) { t.Field("name", &Probe::name); }

    std::string name;
    bool initialised = false;
    int updates = 0;
    std::function<void()> onInit;
};
class ProbeChild : public Probe {
public:
    using Probe::Probe;
};
// Only a marker: never initialised or updated.
class Marker : public Engine::Object, public IEntityComponent {};

class Ticker : public TickableEntity {
public:
    explicit Ticker(float period = 1.0f) : period(period) {}
    float TickTime() override { return period; }
    // Stores the frame number rather than a count, so a test can state exactly on which frames it
    // ticked.
    void Tick() override { ticks.push_back(Engine::Time::FrameCount()); }
    static void Reflect(Engine::TypeBuilder<Ticker>& t) { t.Field("period", &Ticker::period); }
    float period;
    std::vector<long> ticks;
};
class OtherTicker : public Ticker {};
// A tickable beside Ticker: the two share only the TickableEntity key.
class Pulse : public TickableEntity {
public:
    float TickTime() override { return 0.5f; }
    void Tick() override { ++ticks; }
    int ticks = 0;
};

class EntityFixture : public testing::Test {
protected:
    void SetUp() override {
        // Entries of an earlier test would otherwise still be in the log.
        Calls().clear();
        runtime = std::make_unique<Engine::Runtime>();
        handler = runtime->CreateObject("SystemHandler")->AddComponent<SystemHandler>();
    }
    void TearDown() override {
        runtime.reset();
    }

    EntitySystem* AddHost(const std::string& name, bool allowDuplication = false, bool allowInheritance = true) {
        Engine::GameObject* object = runtime->CreateObject(name);
        auto* host = object->AddComponent<EntitySystem>();
        // Both settings are in place before the host is registered and before it holds a
        // component.
        host->SetAllowDuplication(allowDuplication);
        host->SetAllowInheritance(allowInheritance);
        handler->AddSystem(object);
        return host;
    }
    template <class T, class... Args>
    std::shared_ptr<T> Add(EntitySystem* host, Args&&... args) {
        // Host and test share the object, so a test can compare addresses and still read a
        // component that it has removed from the host.
        auto c = std::make_shared<T>(std::forward<Args>(args)...);
        host->AddEntityComponent(c);
        return c;
    }

    std::unique_ptr<Engine::Runtime> runtime;
    // Points into the runtime, so it is valid only until TearDown resets that.
    SystemHandler* handler = nullptr;
};
