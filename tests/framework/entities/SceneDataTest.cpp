/*
 * Loads a small scene from JSON and checks that the handler boots the two hosts it refers to, with
 * their settings and component lists read from the data. One host has default settings and one
 * unknown entry; the other allows duplicates and holds two equal probes.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "EntityFixture.h"
#include "engine/core/Log.h"
#include "engine/core/LogCapture.h"

// Hosts and their component lists come from scene data, booted by the handler.
TEST(EntitySceneData, HostsReadTheirListsAndBootInListOrder) {
    // No fixture is used here, so entries of earlier tests have to be cleared by hand.
    Calls().clear();
    Engine::Runtime runtime;
    auto scene = Engine::Json::parse(R"({"name": "Game", "objects": [
        {"name": "SystemHandler", "components": [{"$type": "SystemHandler", "_systems": [
            {"_name": "Controllers", "_objectHandler": {"$ref": "Controllers"}},
            {"_name": "Duplicates", "_objectHandler": {"$ref": "Duplicates"}}]}]},
        {"name": "Controllers", "components": [{"$type": "EntitySystem", "_componentsList": [
            {"$type": "Tests.Probe", "name": "x"},
            {"$type": "Tests.Ticker", "ResetTick": true, "period": 3},
            {"$type": "Tests.NoSuchThing"},
            {"$type": "Tests.ProbeChild", "name": "y"}]}]},
        {"name": "Duplicates", "components": [{"$type": "EntitySystem", "allowDuplication": true, "allowInheritance": false,
            "_componentsList": [{"$type": "Tests.Probe"}, {"$type": "Tests.Probe"}]}]}
    ]})");
    // Capturing starts before the load, because the unknown type is reported while the scene is
    // read.
    Engine::LogCapture log;
    runtime.LoadSceneNow(scene, "Game", 1);
    auto* controllers = runtime.Find("Controllers")->GetComponent<EntitySystem>();
    auto* duplicates = runtime.Find("Duplicates")->GetComponent<EntitySystem>();
    ASSERT_NE(controllers, nullptr);
    ASSERT_EQ(controllers->ComponentsList().size(), 3u) << "the unknown entry is dropped with an error";
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Tests.NoSuchThing"));
    // Hosts follow the order of _systems and components that of their lists. The Ticker writes no
    // entry, and the two probes without a name field keep the default "probe".
    EXPECT_EQ(Calls(), (std::vector<std::string>{"init x", "init y", "init probe", "init probe"}));
    EXPECT_TRUE(controllers->IsInit());
    EXPECT_TRUE(controllers->GetEntityComponent<TickableEntity>()->ResetTick);
    EXPECT_EQ(controllers->GetEntityComponent<Ticker>()->period, 3.0f);
    EXPECT_TRUE(duplicates->AllowDuplication());
    EXPECT_FALSE(duplicates->AllowInheritance());
    // Allowing duplicates keeps this host without an index, though both its probes were
    // initialised.
    EXPECT_FALSE(duplicates->IsInit());
    EXPECT_EQ(duplicates->GetEntitiesOfType<Probe>().size(), 2u);
}
