/*
 * Checks that raising an event first writes a log line and then passes one and the same event
 * object to the subscribers in the order they subscribed. Handlers are lambdas that record what
 * they receive, and the checks after RaiseEvent rely on them having run by the time it returns.
 * The last test pins the numbers and names of the event types.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/core/TypeRegistry.h"
#include "framework/EventSystem/EventManager.h"

using namespace TQ::Gameplay::EventSystem;

namespace {
// An empty object whose address is all that the handler compares.
struct Sender : Engine::Object {};

struct EventManagerTest : testing::Test {
    EventManager events;
};
}  // namespace

TEST_F(EventManagerTest, RaiseWithoutHandlersOnlyLogs) {
    Engine::LogCapture log;
    events.RaiseEvent(EventData(nullptr, EventType::Nuke));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, "New event raised! Nuke");
}

TEST_F(EventManagerTest, HandlersGetTheSameEventInSubscriptionOrder) {
    Sender sender;
    std::vector<std::string> seen;
    // Holds the address seen by the first handler; the second compares its own with it, so a copy
    // made for each handler would be caught.
    const EventData* first = nullptr;
    Engine::LogCapture log;
    events.OnNewEvent += [&](EventData& e) {
        EXPECT_TRUE(log.Contains("New event raised! Nuke")) << "logged before the handlers run";
        first = &e;
        seen.push_back("a");
    };
    events.OnNewEvent += [&](EventData& e) {
        EXPECT_EQ(&e, first);
        EXPECT_EQ(e.Sender(), static_cast<const Engine::Object*>(&sender));
        // A failed ASSERT leaves only this handler, but "b" is then missing from seen and the
        // order check fails as well.
        ASSERT_NE(e.Data(), nullptr);
        EXPECT_EQ(std::any_cast<std::string>(e.Data()->at("nukedRegion")), "FR-75");
        seen.push_back("b");
    };
    // The text is wrapped in std::string because any_cast needs the exact stored type; a bare
    // literal would be stored as const char* and the cast in the handler would throw.
    events.RaiseEvent(EventData(&sender, EventType::Nuke, EventData::Dictionary{{"nukedRegion", std::string("FR-75")}}));
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
}

TEST_F(EventManagerTest, EventWithoutDataHasNullData) {
    bool called = false;
    events.OnNewEvent += [&](EventData& e) {
        called = true;
        EXPECT_EQ(e.Data(), nullptr);
        EXPECT_EQ(e.Type(), EventType::Trade);
    };
    events.RaiseEvent(EventData(nullptr, EventType::Trade));
    EXPECT_TRUE(called);
}

TEST(EventType, NamesAndValues) {
    EXPECT_EQ(static_cast<int>(EventType::Undefined), -1);
    EXPECT_EQ(static_cast<int>(EventType::Trade), 6);
    EXPECT_EQ(EventTypeName(EventType::Undefined), "Undefined");
    EXPECT_EQ(EventTypeName(EventType::BuildingDamaged), "BuildingDamaged");
    // A value without a name is printed as its number.
    EXPECT_EQ(EventTypeName(static_cast<EventType>(42)), "42");
}
