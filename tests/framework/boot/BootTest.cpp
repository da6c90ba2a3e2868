/*
 * Boots small JSON scenes on a headless runtime and checks which systems start, in which order and
 * in which frame. Recording components push what happened, with the frame number, into one shared
 * list, and a test steps the runtime and compares that list with the expected one. The scene text
 * is put together by small string helpers, so a test states just its system list and its objects.
 * A scene asked for before a step is loaded at the start of that step, which is why the expected
 * frames begin at 1. The last test boots the shipped game scene instead and reads the order from
 * the log.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "engine/core/Log.h"
#include "engine/core/LogCapture.h"
#include "engine/core/TypeReflection.h"
#include "framework/SystemHandler/LoadingProcessHandler.h"
#include "framework/SystemHandler/SceneSwitcher.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "support/TestOrchestrator.h"

namespace {

// What happened, with the frame it happened in.
struct Record {
    std::string what;
    long frame;
    // Compares text and frame together, so the right system started in the wrong frame still fails
    // a test.
    bool operator==(const Record&) const = default;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Record; failures then print as {init a1 @1}.
void PrintTo(const Record& r, std::ostream* os) { *os << "{" << r.what << " @" << r.frame << "}"; }
// Shared by the recording components, which the runtime creates from JSON and the tests hold no
// pointers to. It outlives a single test, so Boot::SetUp empties it.
std::vector<Record> records;

class RecordingSystem : public Engine::Component, public ISystem {
public:
    void Initialize(SystemHandler&) override {
        // Recorded before the throw below, so a failing system still shows that its turn came and
        // in which frame.
        records.push_back({"init " + label, Engine::Time::FrameCount()});
        if (fail) throw std::runtime_error("broken " + label);
    }
    // The names given here are the JSON keys that System() writes.
    static void Reflect(Engine::TypeBuilder<RecordingSystem>& t) {
        t.Field("label", &RecordingSystem::label).Field("fail", &RecordingSystem::fail);
    }
    std::string label;
    bool fail = false;
};

// Adds nothing of its own; it exists so that lookups by base type and by derived type can be told
// apart.
class DerivedRecordingSystem : public RecordingSystem {};

// A system with nothing to start.
class IdleSystem : public Engine::Component, public ISystem {
public:
    void Initialize(SystemHandler&) override {}
};

// A plain scene component that notes its first per-frame update.
class UpdateProbe : public Engine::Component {
public:
    void Update() override {
        // Only the first update of a probe is noted, so expected lists hold one "update" however
        // many frames are stepped. The flag belongs to the instance, so a newly loaded scene
        // reports its own first update.
        if (!seen) records.push_back({"update", Engine::Time::FrameCount()});
        seen = true;
    }
    bool seen = false;
};

// Notes OnInitialized of the scene's handler.
class InitializedProbe : public Engine::Component {
public:
    void Awake() override {
        // The argument true takes in switched-off objects as well. Subscribing in Awake is early
        // enough because Scene() lists the probe's object ahead of the handler's.
        if (auto* handler = runtime().FindObjectOfType<SystemHandler>(true))
            handler->OnInitialized += [](SystemHandler& h) {
                records.push_back({"initialized", Engine::Time::FrameCount()});
                // The handler must already count as initialized while its event is being raised,
                // so that listeners can rely on it.
                EXPECT_TRUE(h.IsInitialized());
            };
    }
};

// Gives the JSON of one component, for example "label": "b", "fail": false for System("b"). The
// label is pasted in unescaped, so it must not hold quotes or backslashes.
std::string System(const std::string& label, bool fail = false) {
    return R"({"$type": "Tests.RecordingSystem", "label": ")" + label + R"(", "fail": )" + (fail ? "true" : "false") + "}";
}

// The probe wakes first so that it hears a boot that ends inside the handler's wake-up.
std::string Scene(const std::string& systems, const std::string& objects, bool frameSkip = false) {
    // The systems argument is a whole JSON array with its brackets, while objects is a bare
    // comma-separated list. A comma is written before objects, so passing an empty text would
    // leave malformed JSON.
    return R"({"name": "Game", "objects": [
        {"name": "Probe", "components": [{"$type": "Tests.InitializedProbe"}, {"$type": "Tests.UpdateProbe"}]},
        {"name": "SystemHandler", "components": [{"$type": "SystemHandler", "_hasFrameSkip": )" +
           std::string(frameSkip ? "true" : "false") + R"(, "_systems": )" + systems + R"(}]},
        )" + objects + "]}";
}

// The path serves as both the shown name and the reference to the object. A child is reached with
// a slash, as in C/Child.
std::string Entry(const std::string& path) { return R"({"_name": ")" + path + R"(", "_objectHandler": {"$ref": ")" + path + R"("}})"; }

class Boot : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // The list still holds what the previous test recorded, and the comparisons are made
        // against its whole content.
        records.clear();
    }
    // Searches switched-off objects too; the result belongs to the runtime and is gone once its
    // scene is replaced.
    SystemHandler* Handler() { return runtime->FindObjectOfType<SystemHandler>(true); }
};

}  // namespace

// The quoted names are what the scene JSON puts in "$type", and the types after them are the bases
// under which a component is known. DerivedRecordingSystem names RecordingSystem, which lets a
// lookup for the base type find it.
ENGINE_TYPE(RecordingSystem, "Tests.RecordingSystem", ISystem);
ENGINE_TYPE(DerivedRecordingSystem, "Tests.DerivedRecordingSystem", RecordingSystem);
ENGINE_TYPE(IdleSystem, "Tests.IdleSystem", Engine::Component, ISystem);
ENGINE_TYPE(UpdateProbe, "Tests.UpdateProbe");
ENGINE_TYPE(InitializedProbe, "Tests.InitializedProbe");

TEST_F(Boot, InitialisesListedSystemsInOrderWithinTheLoadFrameBeforeAnyUpdate) {
    // A holds two systems; B is switched off itself; C is on under a switched-off parent;
    // D is not listed.
    LoadScenes({Scene("[" + Entry("C/Child") + "," + Entry("A") + "," + Entry("B") + "]",
                      R"({"name": "A", "components": [)" + System("a1") + "," + System("a2") + R"(]},
                         {"name": "B", "active": false, "components": [)" + System("b") + R"(]},
                         {"name": "C", "active": false, "children": [{"name": "Child", "components": [)" + System("c") + R"(]}]},
                         {"name": "D", "components": [)" + System("d") + "]}")});
    // Capturing starts after the scene is requested but before the step, because the boot and its
    // messages happen inside the step.
    Engine::LogCapture log;
    Step();
    // The list order decides, not the scene order, so c comes before a1 although C stands later in
    // the scene. The two systems of A follow their component order, b is left out because its own
    // object is off, and d because it is not listed.
    std::vector<Record> expected{{"init c", 1}, {"init a1", 1}, {"init a2", 1}, {"initialized", 1}, {"update", 1}};
    EXPECT_EQ(records, expected);
    EXPECT_LT(log.IndexOf("Initializing system Child (RecordingSystem)"), log.IndexOf("Initializing system A (RecordingSystem)"));
    // Counts systems, not entries: c, a1 and a2 make three.
    EXPECT_TRUE(log.Contains("Systems initialized: 3"));
    Step(3);
    EXPECT_EQ(records.size(), expected.size()) << "no second boot";
}

// One system starts per frame, even when two share an object: a1 in frame 1, a2 in 2, b in 3. The
// wait after b puts the end of the boot in frame 4, and ordinary updates already run from frame 1.
TEST_F(Boot, FrameSkipWaitsOneFrameAfterEachSystem) {
    LoadScenes({Scene("[" + Entry("A") + "," + Entry("B") + "]",
                      R"({"name": "A", "components": [)" + System("a1") + "," + System("a2") + R"(]},
                         {"name": "B", "components": [)" + System("b") + "]}",
                      true)});
    Step(5);
    std::vector<Record> expected{{"init a1", 1}, {"update", 1}, {"init a2", 2}, {"init b", 3}, {"initialized", 4}};
    EXPECT_EQ(records, expected);
}

TEST_F(Boot, AFailingSystemIsReportedAndTheBootGoesOn) {
    LoadScenes({Scene("[" + Entry("A") + "," + Entry("B") + "]",
                      R"({"name": "A", "components": [)" + System("a", true) + R"(]},
                         {"name": "B", "components": [)" + System("b") + "]}")});
    Engine::LogCapture log;
    Step();
    // The exception from a stops neither b nor the end of the boot, and the frame stays the same
    // as without a failure.
    std::vector<Record> expected{{"init a", 1}, {"init b", 1}, {"initialized", 1}, {"update", 1}};
    EXPECT_EQ(records, expected);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "System A (RecordingSystem) failed to initialize: broken a"));
    EXPECT_TRUE(Handler()->IsInitialized());
}

// The first scene leaves out "_systems" altogether, the second gives an empty array, and the two
// must not be treated alike.
TEST_F(Boot, NoListMeansNoBootAndAnEmptyListBootsAtOnce) {
    LoadScenes({R"({"name": "Game", "objects": [
        {"name": "Probe", "components": [{"$type": "Tests.InitializedProbe"}]},
        {"name": "SystemHandler", "components": [{"$type": "SystemHandler"}]},
        {"name": "A", "components": [)" + System("a") + "]}]}",
                Scene("[]", R"({"name": "A", "components": [)" + System("a") + "]}")});
    Step(2);
    EXPECT_TRUE(records.empty());
    EXPECT_FALSE(Handler()->IsInitialized());
    // Frames 1 and 2 are used up, so the second scene loads and finishes its boot in frame 3. The
    // first scene has no UpdateProbe, which is why the only update recorded is from frame 3.
    runtime->LoadScene(1);
    Step();
    EXPECT_EQ(records, (std::vector<Record>{{"initialized", 3}, {"update", 3}}));
}

TEST_F(Boot, LookUpsReachSwitchedOffObjectsAndAnswerTheFirstListedSystem) {
    LoadScenes({Scene("[" + Entry("Off") + "," + Entry("Base") + "," + Entry("Derived") + "," + Entry("Example") + "]",
                      R"({"name": "Off", "active": false, "components": [{"$type": "LoadingProcessHandler"}]},
                         {"name": "Base", "components": [)" + System("base") + R"(]},
                         {"name": "Derived", "components": [{"$type": "Tests.DerivedRecordingSystem", "label": "derived"}]},
                         {"name": "Example", "components": [{"$type": "Tests.IdleSystem"}, {"$type": "Tests.IdleSystem"}]})")});
    Step();
    SystemHandler* h = Handler();
    ASSERT_NE(h, nullptr);
    EXPECT_NE(h->GetSystemOfType<LoadingProcessHandler>(), nullptr) << "found although its object is off";
    EXPECT_EQ(h->GetSystemOfType<DerivedRecordingSystem>()->label, "derived");
    // The cache last served the derived type; the base type still answers the first listed one.
    EXPECT_EQ(h->GetSystemOfType<RecordingSystem>()->label, "base");
    EXPECT_EQ(h->GetSystemOfType<DerivedRecordingSystem>()->label, "derived");
    // An UpdateProbe does exist in the scene, but not on a listed object, so the handler does not
    // answer it.
    EXPECT_EQ(h->GetSystemOfType<UpdateProbe>(), nullptr);

    auto all = h->GetSystemsOfType<RecordingSystem>();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->label, "base");
    EXPECT_EQ(all[1]->label, "derived");
    // One loading handler, two recording systems and two idle ones make five.
    EXPECT_EQ(h->GetSystemsOfType<ISystem>().size(), 5u);
    EXPECT_TRUE(h->GetSystemsOfType<UpdateProbe>().empty());
    // Systems() has one place per listed entry, while SystemsCount() counts components; Example
    // holds two, hence 4 and 5.
    EXPECT_EQ(h->Systems().size(), 4u);
    EXPECT_EQ(h->SystemsCount(), 5);

    // Destroying an object must not leave a stale cached answer: the base lookup moves on to the
    // derived system. The destroyed entry keeps its place as null, so the positions of the others
    // do not shift.
    runtime->DestroyImmediate(runtime->Find("Base", true));
    EXPECT_EQ(h->GetSystemOfType<RecordingSystem>()->label, "derived");
    EXPECT_EQ(h->SystemsCount(), 4);
    EXPECT_EQ(h->Systems()[1], nullptr);
}

// With frame skip the loading handler starts in frame 1 and shows the panel, a starts in frame 2,
// and the boot ends in frame 3 and hides it. The panel begins switched off, so the first check
// proves that the handler turned it on.
TEST_F(Boot, LoadingPanelShowsFromItsTurnUntilTheBootIsOver) {
    LoadScenes({Scene("[" + Entry("Loading") + "," + Entry("A") + "]",
                      R"({"name": "Loading", "components": [{"$type": "LoadingProcessHandler", "_loadingPanel": {"$ref": "Panel"}}]},
                         {"name": "A", "components": [)" + System("a") + R"(]},
                         {"name": "Panel", "active": false})",
                      true)});
    Step();
    Engine::GameObject* panel = runtime->Find("Panel", true);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->ActiveSelf());
    Step();
    EXPECT_TRUE(panel->ActiveSelf()) << "the boot is still running";
    Step();
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_EQ(records.back(), (Record{"initialized", 3}));
}

TEST_F(Boot, MaintenanceKeepsTheListInStepWithTheScene) {
    LoadScenes({R"({"name": "Game", "objects": [
        {"name": "SystemHandler", "components": [{"$type": "SystemHandler"}]},
        {"name": "A", "components": [)" + System("a1") + "," + System("a2") + R"(]},
        {"name": "B", "components": [{"$type": "Tests.IdleSystem"}]},
        {"name": "Off", "active": false, "components": [{"$type": "Tests.IdleSystem"}]}]})"});
    Step();
    SystemHandler* h = Handler();
    Engine::LogCapture log;
    // The scene gave no list, so this call builds it from the systems found. The logged count runs
    // on per object: 2 after A with its two systems, 3 after B.
    h->FindSystems();
    ASSERT_NE(h->SystemList(), nullptr);
    ASSERT_EQ(h->SystemList()->size(), 2u) << "one entry per object, switched-off objects left out";
    EXPECT_EQ((*h->SystemList())[0].Name(), "A (RecordingSystem)");
    EXPECT_TRUE(log.Contains("New system have been added : A. System count : 2"));
    EXPECT_TRUE(log.Contains("New system have been added : B. System count : 3"));

    // Clearing drops the messages of FindSystems, and the first check then shows that an unchanged
    // scene reports no update. After B is destroyed its entry goes, leaving one entry with the two
    // systems of A.
    log.Clear();
    h->CheckSystems();
    EXPECT_FALSE(log.Contains("Systems have been updated"));
    runtime->DestroyImmediate(runtime->Find("B"));
    h->CheckSystems();
    EXPECT_EQ(h->SystemList()->size(), 1u);
    EXPECT_TRUE(log.Contains("Systems have been updated. System count : 2"));
}

TEST_F(Boot, SceneSwitcherWaitsItsDelayThenRaisesAndLoads) {
    LoadScenes({R"({"name": "Startup", "objects": [{"name": "Switch", "components": [{"$type": "TQ.Gameplay.Utils.SceneSwitcher"}]}]})",
                R"({"name": "Next", "objects": []})"});
    Step();
    auto* switcher = runtime->FindObjectOfType<TQ::Gameplay::Utils::SceneSwitcher>();
    ASSERT_NE(switcher, nullptr);
    // The scene JSON sets neither field, so these are the defaults: one second, then build index
    // 1.
    EXPECT_EQ(switcher->delay, 1.0f);
    EXPECT_EQ(switcher->nextScene, 1);
    long changedAt = 0;
    // The frame is captured by reference because the switcher goes away with its scene and cannot
    // be asked afterwards.
    switcher->onChange += [&] { changedAt = Engine::Time::FrameCount(); };
    // Brings the runtime to frame 7, past the change in frame 5, so that the next scene has had
    // time to load.
    Step(6);
    // Started in frame 1 (level time 0.25): one second of game time has passed in frame 5.
    EXPECT_EQ(changedAt, 5);
    EXPECT_EQ(runtime->ActiveScene().BuildIndex(), 1);
    EXPECT_EQ(runtime->ActiveScene().Name(), "Next");
}

// The shipped game scene boots its listed systems in order and hides the loading panel.
TEST(GameScene, BootsTheListedSystemsInOrder) {
    // The environment variable wins over the path built into the test. Clearing the cache
    // afterwards keeps assets read from another root out of this test.
    Engine::Assets::SetRoot(std::getenv("ORB_ASSETS") ? std::getenv("ORB_ASSETS") : ORB_SOURCE_ASSETS);
    Engine::Assets::ClearCache();
    Engine::Runtime runtime;
    ASSERT_TRUE(runtime.LoadBuildScenes());
    Engine::LogCapture log;
    TestSupport::CreateOrchestrator(runtime);
    ASSERT_TRUE(runtime.LoadScene(1));
    runtime.Step(1.0 / 60.0);
    EXPECT_EQ(runtime.ActiveScene().Name(), "Game");
    auto* handler = runtime.FindObjectOfType<SystemHandler>();
    ASSERT_NE(handler, nullptr);
    ASSERT_NE(handler->SystemList(), nullptr);
    // Starts at -1 so that a message at index 0 still counts as later. Each system must then be
    // logged after the one before it in the list.
    int previous = -1;
    for (const SystemShell& shell : *handler->SystemList()) {
        ASSERT_NE(shell.ObjectHandler(), nullptr) << shell.Name();
        int at = log.IndexOf("Initializing system " + shell.ObjectHandler()->Name() + " (");
        EXPECT_GT(at, previous) << shell.Name();
        previous = at;
    }
    // The summary has to follow the last system's message, so the boot ended after the whole list
    // was worked through.
    EXPECT_GT(log.IndexOf("Systems initialized: "), previous);
    EXPECT_FALSE(log.Contains("failed to initialize"));
    EXPECT_TRUE(handler->IsInitialized());
    auto* loading = handler->GetSystemOfType<LoadingProcessHandler>();
    ASSERT_NE(loading, nullptr);
    ASSERT_NE(loading->LoadingPanel(), nullptr);
    EXPECT_FALSE(loading->LoadingPanel()->ActiveSelf());
}
