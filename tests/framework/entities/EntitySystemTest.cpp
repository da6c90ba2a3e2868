/*
 * Pins down how a host finds, boots, updates and releases its components, first alone and then
 * together with other hosts. A host answers look-ups in one of two ways: from an index keyed by
 * class, built when it initialises, or from its plain list by exact class, when it allows
 * duplicates or has had no turn yet. Most tests follow the same path: list components, call
 * Initialize by hand, then check look-ups, the log or the call record. What is added or removed
 * after Initialize follows narrower rules, which have tests of their own.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "EntityFixture.h"
#include "engine/core/Log.h"
#include "engine/core/LogCapture.h"
#include "framework/EntitySystem/ComponentFinder.h"

using Engine::LogCapture;
using Engine::LogLevel;

// Each component is entered under its own class and then up its chain of bases: OtherTicker takes
// the keys OtherTicker, Ticker and TickableEntity, and all three lead to the same object.
TEST_F(EntityFixture, ComponentIsFoundUnderItsClassAndEveryBaseClass) {
    EntitySystem* host = AddHost("Host");
    auto child = Add<ProbeChild>(host, "child");
    auto ticker = Add<OtherTicker>(host);
    host->Initialize(*handler);

    EXPECT_EQ(host->GetEntityComponent<ProbeChild>(), child.get());
    EXPECT_EQ(host->GetEntityComponent<Probe>(), child.get());
    EXPECT_EQ(host->GetEntityComponent<OtherTicker>(), ticker.get());
    EXPECT_EQ(host->GetEntityComponent<Ticker>(), ticker.get());
    EXPECT_EQ(host->GetEntityComponent<TickableEntity>(), ticker.get());
    EXPECT_TRUE(host->HasEntityComponent<TickableEntity>());
    // Interfaces are not keys.
    EXPECT_FALSE(host->HasEntityComponent<IEntityComponentUpdate>());
    EXPECT_EQ(host->GetEntityComponent<IEntityComponentUpdate>(), nullptr);
}

// With inheritance off the walk up the bases is left out, so a ProbeChild can't be found as a
// Probe.
TEST_F(EntityFixture, WithoutInheritanceOnlyTheExactClassIsIndexed) {
    EntitySystem* host = AddHost("Host", false, false);
    auto child = Add<ProbeChild>(host);
    host->Initialize(*handler);
    EXPECT_EQ(host->GetEntityComponent<ProbeChild>(), child.get());
    EXPECT_FALSE(host->HasEntityComponent<Probe>());
}

// The first holder keeps a key. Here second collides on Probe, pulse takes Pulse and collides on
// TickableEntity, and t2 takes OtherTicker and collides on Ticker. A collision costs a component
// the key, not its Initialize or its updates.
TEST_F(EntityFixture, ASecondComponentOfAKeyIsReportedButStillInitialisedAndUpdated) {
    EntitySystem* host = AddHost("Host");
    auto first = Add<Probe>(host, "first");
    auto second = Add<Probe>(host, "second");
    auto t1 = Add<Ticker>(host);
    auto pulse = Add<Pulse>(host);
    auto t2 = Add<OtherTicker>(host);
    LogCapture log;
    host->Initialize(*handler);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Duplication of component Probe in Host!"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Duplication of component TickableEntity in Host!"));
    // OtherTicker gets its own class, then stops at Ticker, which t1 holds.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Duplication of component Ticker in Host!"));
    EXPECT_FALSE(log.Contains("Duplication of component OtherTicker"));
    // The walk ends at the first collision, so t2 never reaches TickableEntity; going on would log
    // a fourth error.
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    EXPECT_EQ(host->GetEntityComponent<Probe>(), first.get());
    EXPECT_EQ(host->GetEntityComponent<TickableEntity>(), t1.get());
    EXPECT_EQ(host->GetEntityComponent<Pulse>(), pulse.get());
    EXPECT_EQ(host->GetEntityComponent<OtherTicker>(), t2.get());
    EXPECT_EQ(host->GetEntityComponent<Ticker>(), t1.get());
    EXPECT_TRUE(second->initialised);
    runtime->Step(0.25);
    EXPECT_EQ(first->updates, 1);
    EXPECT_EQ(second->updates, 1);
    EXPECT_EQ(pulse->ticks, 1) << "the duplicate tickable is still updated";
    // All five listed components are in the update set, the three that met a collision included.
    EXPECT_EQ(host->UpdateComponents().size(), 5u);
}

// A host that allows duplicates builds no index, so IsInit stays false even after Initialize, yet
// its components are initialised. The single look-up takes the first entry of the exact class, and
// only GetEntitiesOfType also accepts derived classes.
TEST_F(EntityFixture, DuplicationAllowedWorksOnTheListByExactClass) {
    EntitySystem* host = AddHost("Host", true);
    auto first = Add<ProbeChild>(host, "first");
    auto second = Add<ProbeChild>(host, "second");
    LogCapture log;
    host->Initialize(*handler);
    EXPECT_FALSE(host->IsInit());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(host->GetEntityComponent<ProbeChild>(), first.get());
    EXPECT_FALSE(host->HasEntityComponent<Probe>());
    EXPECT_EQ(host->GetEntityComponent<Probe>(), nullptr);
    EXPECT_EQ(host->GetEntitiesOfType<Probe>(), (std::vector<Probe*>{first.get(), second.get()}));
    EXPECT_TRUE(second->initialised);
}

// The marker between a and b has no hooks, so it must neither break the order nor show up in the
// record.
TEST_F(EntityFixture, InitialisesInListOrderAndOnlyUpdatesUpdateComponents) {
    EntitySystem* host = AddHost("Host");
    auto a = Add<Probe>(host, "a");
    auto marker = Add<Marker>(host);
    auto b = Add<ProbeChild>(host, "b");
    // A look-up of a component listed later hands it over uninitialised.
    a->onInit = [&] {
        Probe* later = host->GetEntityComponent<ProbeChild>();
        ASSERT_NE(later, nullptr);
        EXPECT_FALSE(later->initialised);
    };
    // The update set is filled by Initialize and not by adding, which makes the early Update below
    // a harmless no-op.
    EXPECT_TRUE(host->UpdateComponents().empty());
    host->Update();
    EXPECT_EQ(a->updates, 0) << "nothing updates before the host's turn";
    host->Initialize(*handler);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"init a", "init b"}));
    EXPECT_EQ(host->Systems(), handler);
    host->Update();
    host->Update();
    EXPECT_EQ(a->updates, 2);
    EXPECT_EQ(b->updates, 2);
}

// Adding after the boot enters the component in the list and the index but not in the update set,
// so it can be found while its hooks never run.
TEST_F(EntityFixture, AComponentAddedAfterTheBootIsNeitherInitialisedNorUpdated) {
    EntitySystem* host = AddHost("Host");
    host->Initialize(*handler);
    auto late = std::make_shared<Probe>("late");
    EXPECT_EQ(host->AddEntityComponent(late), late.get());
    host->Update();
    EXPECT_FALSE(late->initialised);
    EXPECT_EQ(late->updates, 0);
    EXPECT_EQ(host->GetEntityComponent<Probe>(), late.get());
    // Its exact class is taken now: adding another fails, and the instance stays listed.
    EXPECT_THROW(host->AddEntityComponent(std::make_shared<Probe>("again")), std::invalid_argument);
    // The refused component was appended before the exception, so the list holds late and again,
    // while the index still points to late.
    EXPECT_EQ(host->ComponentsList().size(), 2u);
    EXPECT_EQ(host->GetEntityComponent<Probe>(), late.get());
    // By registered class, with default settings.
    host->AddEntityComponent(*Engine::TypeRegistry::Instance().Find("Tests.Marker"));
    EXPECT_TRUE(host->HasEntityComponent<Marker>());
}

// Removal takes out the list entry, and the exact-class key only if it points to the removed
// object.
TEST_F(EntityFixture, RemovingAComponentDropsItsOwnEntryOnly) {
    EntitySystem* host = AddHost("Host");
    auto first = Add<ProbeChild>(host, "first");
    auto duplicate = Add<ProbeChild>(host, "duplicate");
    host->Initialize(*handler);
    // The duplicate was never indexed; removing it leaves the first one findable.
    host->RemoveEntityComponet(duplicate.get());
    EXPECT_EQ(host->ComponentsList().size(), 1u);
    EXPECT_EQ(host->GetEntityComponent<ProbeChild>(), first.get());
    host->RemoveEntityComponet(first.get());
    EXPECT_FALSE(host->HasEntityComponent<ProbeChild>());
    // Entries under base classes stay.
    EXPECT_EQ(host->GetEntityComponent<Probe>(), first.get());
    // Drops the test's own references, so from here on only the host can keep the two objects
    // alive for the Update below.
    first.reset();
    duplicate.reset();
    host->Update();  // removed components stay alive for the update set
}

// Of the four forms, only GetEntityComponent with true throws. The others report a miss by nullptr
// or false, even when TryGetEntityComponent also searches the other hosts.
TEST_F(EntityFixture, MissingComponentFailsOnlyWhereTheFormSaysSo) {
    EntitySystem* host = AddHost("Host");
    host->Initialize(*handler);
    // A non-null start value, never dereferenced, so the nullptr found afterwards must have been
    // written by the call.
    Probe* out = reinterpret_cast<Probe*>(1);
    EXPECT_EQ(host->GetEntityComponent<Probe>(), nullptr);
    EXPECT_FALSE(host->TryGetEntityComponent(out));
    EXPECT_EQ(out, nullptr);
    EXPECT_FALSE(host->TryGetEntityComponent(out, true));
    try {
        host->GetEntityComponent<Probe>(true);
        FAIL() << "expected a failure";
    } catch (const std::runtime_error& e) {
        // The message carries the registered name, not the bare C++ class name.
        EXPECT_STREQ(e.what(), "No such component Tests.Probe even at GLOBAL SYSTEMS!");
    }
}

// Passing true widens a look-up to the other hosts once the host's own components give no match.
// Ticker is on B and C, so A gets B's while C gets its own; Marker is only on C, so the search has
// to pass B to reach it.
TEST_F(EntityFixture, CrossHostSearchAsksEveryOtherHostInBootOrder) {
    EntitySystem* a = AddHost("A");
    EntitySystem* b = AddHost("B");
    EntitySystem* c = AddHost("C");
    auto inB = Add<Ticker>(b);
    auto inC = Add<Ticker>(c);
    auto last = Add<Marker>(c);
    for (auto* h : {a, b, c}) h->Initialize(*handler);

    EXPECT_EQ(a->GetEntityComponent<Ticker>(true), inB.get()) << "the first host in boot order wins";
    EXPECT_EQ(a->GetEntityComponent<TickableEntity>(true), inB.get());
    EXPECT_EQ(a->GetEntityComponent<Marker>(true), last.get()) << "reached the last host";
    EXPECT_EQ(c->GetEntityComponent<Ticker>(true), inC.get()) << "its own first";
    Marker* marker = nullptr;
    EXPECT_TRUE(b->TryGetEntityComponent(marker, true));
    EXPECT_EQ(marker, last.get());

    EXPECT_EQ(SystemHandlerExtension::GetEntitySystemComponent<Marker>(*handler), last.get());
    EXPECT_TRUE(SystemHandlerExtension::TryGetEntitySystemComponent(*handler, marker));
    Probe* probe = nullptr;
    EXPECT_FALSE(SystemHandlerExtension::TryGetEntitySystemComponent(*handler, probe));
    // The inner try checks the text and rethrows, so that the outer check still sees the exception
    // and its type.
    EXPECT_THROW(
        {
            try {
                SystemHandlerExtension::GetEntitySystemComponent<Probe>(*handler);
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "No such component Tests.Probe even at GLOBAL SYSTEMS!");
                throw;
            }
        },
        std::runtime_error);
}

// The state of the host being asked decides the answer: until b initialises, a finds b's component
// as Ticker but not as TickableEntity.
TEST_F(EntityFixture, AHostNotYetInitialisedAnswersByExactClassOnly) {
    EntitySystem* a = AddHost("A");
    EntitySystem* b = AddHost("B");
    auto ticker = Add<Ticker>(b);
    a->Initialize(*handler);
    // b has had no turn: list mode.
    EXPECT_EQ(a->GetEntityComponent<Ticker>(true), ticker.get());
    EXPECT_THROW(a->GetEntityComponent<TickableEntity>(true), std::runtime_error);
    // Through b itself: no handler yet, so no search of other hosts.
    auto marker = Add<Marker>(a);
    Marker* out = nullptr;
    // Fails although a holds a Marker, since b learns its handler only in Initialize.
    EXPECT_FALSE(b->TryGetEntityComponent(out, true));
    b->Initialize(*handler);
    // The same query that threw above now succeeds, because b's Initialize has entered the base
    // classes.
    EXPECT_EQ(a->GetEntityComponent<TickableEntity>(true), ticker.get());
}

// With no host registered the handler-wide look-up returns nullptr, whereas with hosts that all
// lack the component it throws.
TEST_F(EntityFixture, NoEntitySystemAtAllGivesNothing) {
    EXPECT_EQ(SystemHandlerExtension::GetEntitySystemComponent<Probe>(*handler), nullptr);
    Probe* out = nullptr;
    EXPECT_FALSE(SystemHandlerExtension::TryGetEntitySystemComponent(*handler, out));
}

// Neither host is initialised, so this gathering works from the lists alone. Unlike the keyed
// look-up it accepts interfaces too.
TEST_F(EntityFixture, GetEntitiesOfTypeGathersAcrossHostsInBootOrder) {
    EntitySystem* a = AddHost("A");
    EntitySystem* b = AddHost("B", true);
    auto a1 = Add<Ticker>(a);
    auto b1 = Add<Probe>(b);
    auto b2 = Add<OtherTicker>(b);
    auto a2 = Add<Probe>(a);
    auto ticks = SystemHandlerExtension::GetEntitiesOfType<TickableEntity>(*handler);
    // Results are grouped by host and not by time of adding: a2 was added last, yet it comes
    // before b1 in the check further down.
    EXPECT_EQ(ticks, (std::vector<TickableEntity*>{a1.get(), b2.get()}));
    auto updates = SystemHandlerExtension::GetEntitiesOfType<IEntityComponentUpdate>(*handler);
    EXPECT_EQ(updates.size(), 4u);
    EXPECT_EQ(SystemHandlerExtension::GetEntitiesOfType<IEntityComponentInit>(*handler),
              (std::vector<IEntityComponentInit*>{a2.get(), b1.get()}));
}

// Each hook passes over the whole list before the next one starts, so destroying an active host
// gives both disables first and then both destroys. The marker is skipped in each pass.
TEST_F(EntityFixture, SwitchOffDisablesAndDestroyDestroysInListOrder) {
    EntitySystem* host = AddHost("Host");
    Add<Probe>(host, "a");
    Add<Marker>(host);
    Add<ProbeChild>(host, "b");
    host->Initialize(*handler);
    // Removes the init entries, so the comparison below covers the switch-off alone.
    Calls().clear();
    host->gameObject()->SetActive(false);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"disable a", "disable b"}));
    host->gameObject()->SetActive(true);
    Calls().clear();
    runtime->DestroyImmediate(host->gameObject());
    EXPECT_EQ(Calls(), (std::vector<std::string>{"disable a", "disable b", "destroy a", "destroy b"}));
}

// The finder lists registered full names that could still be added to the given host. A class
// already held is left out, unless the host allows duplicates.
TEST_F(EntityFixture, ComponentFinderOffersConcreteComponentClassesNotHeldYet) {
    EntitySystem* host = AddHost("Host");
    Add<Probe>(host);
    auto names = ComponentFinder::GetSystems(*host);
    auto has = [&](const char* n) { return std::find(names.begin(), names.end(), n) != names.end(); };
    EXPECT_FALSE(has("Tests.Probe")) << "held already";
    EXPECT_TRUE(has("Tests.ProbeChild"));
    EXPECT_TRUE(has("Tests.Ticker"));
    EXPECT_FALSE(has("TickableEntity")) << "abstract";
    EXPECT_FALSE(has("EntitySystem")) << "a scene component";
    EXPECT_FALSE(has("IEntityComponentInit"));
    EntitySystem* open = AddHost("Open", true);
    Add<Probe>(open);
    auto all = ComponentFinder::GetSystems(*open);
    EXPECT_NE(std::find(all.begin(), all.end(), "Tests.Probe"), all.end());
    // This look-up takes the short class name and returns the type with its full registered name,
    // or nullptr for an unknown one.
    ASSERT_NE(ComponentFinder::GetTypeFromAssembley("ProbeChild"), nullptr);
    EXPECT_EQ(ComponentFinder::GetTypeFromAssembley("ProbeChild")->fullName, "Tests.ProbeChild");
    EXPECT_EQ(ComponentFinder::GetTypeFromAssembley("Nope"), nullptr);
}
