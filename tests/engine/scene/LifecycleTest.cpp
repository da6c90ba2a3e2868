/*
 * Drives a scene runtime through loads, steps, destroys, copies and quits, and checks which
 * component hooks run and in what order. A probe writes its tag and the hook's name into one
 * shared list, which the tests compare whole, search for positions or count entries in. The
 * fixture empties that list before each test, and many tests empty it again right before the step
 * they look at, so calls from their own setup do not count. Objects come either from JSON, where
 * the fields are filled in before the first hook, or from code, where the test sets them
 * afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/LogCapture.h"
#include "engine/core/LogOutput.h"
#include "engine/core/TypeReflection.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Runtime.h"

using namespace Engine;

namespace {
// One list for all components, because the order between different components is what the tests
// compare. It outlives each test, so it has to be emptied by hand.
std::vector<std::string> g_calls;

class Probe : public Component {
public:
    // Prefix of each entry this probe records. For a probe added in code the tag is set after
    // AddComponent returns, so whatever it recorded before that carries "probe".
    std::string tag = "probe";
    bool destroyInUpdate = false;
    // Null means the probe destroys nothing. It is not reset after use, so the test that sets it
    // takes just one more step.
    GameObject* destroyTarget = nullptr;

    void Awake() override { g_calls.push_back(tag + ".Awake"); }
    void OnEnable() override { g_calls.push_back(tag + ".OnEnable"); }
    void Start() override { g_calls.push_back(tag + ".Start"); }
    void FixedUpdate() override { g_calls.push_back(tag + ".FixedUpdate"); }
    void Update() override {
        // Recorded before the destroy is asked for, so this entry comes ahead of anything the
        // destroy causes.
        g_calls.push_back(tag + ".Update");
        if (destroyTarget) runtime().Destroy(destroyTarget);
    }
    void LateUpdate() override { g_calls.push_back(tag + ".LateUpdate"); }
    void OnDisable() override { g_calls.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(tag + ".OnDestroy"); }
    void OnApplicationQuit() override { g_calls.push_back(tag + ".OnApplicationQuit"); }

    // Makes the tag readable from JSON under the key "tag", which lets a scene file tell its
    // probes apart.
    static void Reflect(TypeBuilder<Probe>& t) { t.Field("tag", &Probe::tag); }
};

// Carries one reference to an object and one to a component, so both kinds can be followed through
// copies and through scene files.
class Linker : public Component {
public:
    Ref<GameObject> _target;
    Ref<Probe> _probe;
    static void Reflect(TypeBuilder<Linker>& t) { t.Field("_target", &Linker::_target).Field("_probe", &Linker::_probe); }
};
// Looks in Awake for probes anywhere in the scene, and may switch another object off.
class Finder : public Component {
public:
    // Tags in the order the search returned them. They are copied as strings, so they stay valid
    // whatever happens to the probes later.
    std::vector<std::string> found;
    std::string switchOff;
    void Awake() override {
        // The search comes before the switching off. In the other order the probes below the named
        // object would be inactive and missing from the list.
        for (auto* p : runtime().FindObjectsOfType<Probe>()) found.push_back(p->tag);
        // Find gives null when no active object has the name, so the result is checked before use.
        if (!switchOff.empty())
            if (auto* o = runtime().Find(switchOff)) o->SetActive(false);
    }
    static void Reflect(TypeBuilder<Finder>& t) { t.Field("switchOff", &Finder::switchOff); }
};
}  // namespace

// The strings are what "$type" in the JSON asks for, so a changed string has to be changed in the
// test data as well. The macros stand outside the unnamed namespace but can still name its
// classes, as they are in the same source file.
ENGINE_TYPE(Finder, "Tests.Scene.Finder", Engine::Component);
ENGINE_TYPE(Probe, "Tests.Scene.Probe", Engine::Component);
ENGINE_TYPE(Linker, "Tests.Scene.Linker", Engine::Component);

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The list still holds whatever the previous test left in it. Positions and whole-list
        // comparisons would be wrong without this.
        g_calls.clear();
        LogOutput::SetConsole(false);
    }
    // The console setting is static and reaches beyond this fixture, so it is switched back on for
    // the tests that follow.
    void TearDown() override { LogOutput::SetConsole(true); }

    // Gives the position of the first matching entry, or -1 when there is none. Because -1 is
    // below each real position, a "less than" check proves an order only together with a check
    // that the first call is there at all.
    int IndexOf(const std::string& call) const {
        for (size_t i = 0; i < g_calls.size(); ++i)
            if (g_calls[i] == call) return static_cast<int>(i);
        return -1;
    }

    // A new runtime for each test, since GoogleTest builds a new fixture object each time. No
    // objects or scenes carry over.
    Runtime rt;
};

// The load goes depth first: both components of A, then its child B, then C. A component that is
// disabled in the file still gets Awake but no OnEnable.
TEST_F(SceneTest, SceneFileLifecycleRunsInFileOrder) {
    Json file = Json::parse(R"({
      "name": "T",
      "objects": [
        {"name": "A", "components": [{"$type": "Tests.Scene.Probe", "tag": "a1"}, {"$type": "Tests.Scene.Probe", "tag": "a2"}],
         "children": [{"name": "B", "components": [{"$type": "Tests.Scene.Probe", "tag": "b"}]}]},
        {"name": "C", "components": [{"$type": "Tests.Scene.Probe", "tag": "c", "$enabled": false}]}
      ]})");
    rt.LoadSceneNow(file, "T");
    // Awake and OnEnable come in pairs for each component, so a1 is already enabled when a2 wakes.
    // The list ends with c.Awake because c has "$enabled": false.
    std::vector<std::string> load = {"a1.Awake", "a1.OnEnable", "a2.Awake", "a2.OnEnable", "b.Awake", "b.OnEnable", "c.Awake"};
    EXPECT_EQ(g_calls, load);

    g_calls.clear();
    // A step of 0.02 holds one fixed step, so each probe gets FixedUpdate once.
    rt.Step(0.02);
    // Each hook goes through all enabled components before the next hook begins, and the Starts
    // come before even the first FixedUpdate. The disabled c appears nowhere, not even with a
    // Start.
    std::vector<std::string> frame = {"a1.Start",       "a2.Start",       "b.Start",       "a1.FixedUpdate", "a2.FixedUpdate",
                                      "b.FixedUpdate",  "a1.Update",      "a2.Update",     "b.Update",       "a1.LateUpdate",
                                      "a2.LateUpdate",  "b.LateUpdate"};
    EXPECT_EQ(g_calls, frame);
}

// The objects of the file exist before the first Awake runs, so a component in the first object
// can already find those that come later.
TEST_F(SceneTest, AnEarlyAwakeFindsObjectsLaterInTheFileButNotInactiveOnes) {
    Json file = Json::parse(R"({
      "objects": [
        {"name": "F", "components": [{"$type": "Tests.Scene.Finder", "switchOff": "Later"}]},
        {"name": "Later", "components": [{"$type": "Tests.Scene.Probe", "tag": "later"}],
         "children": [{"name": "Child", "components": [{"$type": "Tests.Scene.Probe", "tag": "child"}]}]},
        {"name": "Off", "active": false, "components": [{"$type": "Tests.Scene.Probe", "tag": "off"}]},
        {"name": "Last", "components": [{"$type": "Tests.Scene.Probe", "tag": "last"}]}
      ]})");
    rt.LoadSceneNow(file, "Find");
    auto* finder = rt.FindObjectOfType<Finder>();
    ASSERT_NE(finder, nullptr);
    // "off" is missing because its object is inactive in the file. "later" and "child" are present
    // although F switches them off, because it searched first.
    EXPECT_EQ(finder->found, (std::vector<std::string>{"later", "child", "last"}));
    // The object switched off before its turn never woke; the rest woke in file order.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"last.Awake", "last.OnEnable"}));
    // The second argument makes Find look at inactive objects too, which is needed now that Later
    // is off. Activating it wakes the object and then its child, each for the first time.
    rt.Find("Later", true)->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"last.Awake", "last.OnEnable", "later.Awake", "later.OnEnable", "child.Awake",
                                                 "child.OnEnable"}));
}

TEST_F(SceneTest, StartRunsBeforeFirstUpdateAlsoForLateComers) {
    GameObject* o = rt.CreateObject("O");
    // A step before the probe exists, so that it joins a runtime that is already running frames.
    rt.Step(1.0 / 60);
    auto* p = o->AddComponent<Probe>();
    p->tag = "late";
    // Drops what was recorded while the probe was being added. Only calls made by the step below
    // remain.
    g_calls.clear();
    rt.Step(1.0 / 60);
    // Without this check a missing Start would give -1 and pass the comparison below.
    ASSERT_GE(IndexOf("late.Start"), 0);
    EXPECT_LT(IndexOf("late.Start"), IndexOf("late.Update"));
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "late.Start"), 1);
    // One more frame brings another Update but must not bring another Start, so the count stays at
    // 1.
    rt.Step(1.0 / 60);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "late.Start"), 1);
}

TEST_F(SceneTest, DisabledComponentStartsWhenEnabled) {
    GameObject* o = rt.CreateObject("O");
    auto* p = o->AddComponent<Probe>();
    p->SetEnabled(false);
    // Emptied after the disabling, so the OnEnable looked for further down can only come from
    // switching the component on again.
    g_calls.clear();
    rt.Step(1.0 / 60);
    // Start is put off and not lost: the disabled frame runs neither Start nor Update, and the
    // first frame after enabling runs both in that order.
    EXPECT_EQ(IndexOf("probe.Start"), -1);
    EXPECT_EQ(IndexOf("probe.Update"), -1);
    p->SetEnabled(true);
    rt.Step(1.0 / 60);
    EXPECT_GE(IndexOf("probe.OnEnable"), 0);
    EXPECT_LT(IndexOf("probe.Start"), IndexOf("probe.Update"));
}

TEST_F(SceneTest, EndOfFrameDestroyHappensAfterTheFramesUpdates) {
    GameObject* killer = rt.CreateObject("Killer");
    GameObject* victim = rt.CreateObject("Victim");
    // The killer is made before the victim, so its Update runs first in the frame. A victim that
    // still updates after it shows that the destroy was waiting.
    auto* k = killer->AddComponent<Probe>();
    k->tag = "k";
    victim->AddComponent<Probe>()->tag = "v";
    // Gets the first frame with its Starts out of the way, so that the next step is an ordinary
    // one.
    rt.Step(1.0 / 60);
    k->destroyTarget = victim;
    g_calls.clear();
    // Does not keep the object alive and turns false once it is gone. That lets the test ask about
    // the victim after its destroy without touching the raw pointer.
    WeakRef<GameObject> w(victim);
    rt.Step(1.0 / 60);
    // The victim still updates and late-updates in the frame that asked for its destroy.
    EXPECT_GE(IndexOf("v.Update"), 0);
    EXPECT_GE(IndexOf("v.LateUpdate"), 0);
    // After the last LateUpdate the victim is first disabled and then destroyed, all inside the
    // same step.
    EXPECT_GT(IndexOf("v.OnDisable"), IndexOf("v.LateUpdate"));
    EXPECT_GT(IndexOf("v.OnDestroy"), IndexOf("v.OnDisable"));
    EXPECT_FALSE(w);
    EXPECT_EQ(rt.Find("Victim"), nullptr);
}

TEST_F(SceneTest, DestroyingAParentDestroysItsChildren) {
    GameObject* parent = rt.CreateObject("P");
    GameObject* child = rt.CreateObject("C", parent);
    GameObject* grandchild = rt.CreateObject("G", child);
    // The probe sits two levels below the destroyed object, so the destroy has to go down the
    // whole tree and not just to direct children.
    grandchild->AddComponent<Probe>()->tag = "g";
    WeakRef<GameObject> wc(child), wg(grandchild);
    // Takes effect inside the call. No step follows, and the checks below already expect the
    // objects to be gone.
    rt.DestroyImmediate(parent);
    EXPECT_FALSE(wc);
    EXPECT_FALSE(wg);
    EXPECT_GE(IndexOf("g.OnDestroy"), 0);
    // P was the only root; C and G hang below it and do not count as roots.
    EXPECT_EQ(rt.ActiveScene().RootCount(), 0u);
}

TEST_F(SceneTest, DestroyedComponentLeavesItsObject) {
    GameObject* o = rt.CreateObject("O");
    auto* p = o->AddComponent<Probe>();
    rt.Step(0.01);
    rt.Destroy(p);
    // Destroy only marks the component. It stays on its object until the end of the next step, so
    // code in the same frame can still reach it.
    EXPECT_EQ(o->GetComponent<Probe>(), p);
    rt.Step(0.01);
    // Only the component has gone. Its object is still valid and is asked here.
    EXPECT_EQ(o->GetComponent<Probe>(), nullptr);
    EXPECT_GE(IndexOf("probe.OnDestroy"), 0);
}

TEST_F(SceneTest, FindsByNamePathAndTypeWithAndWithoutInactive) {
    Json file = Json::parse(R"({"objects": [
        {"name": "Root", "children": [
            {"name": "Off", "active": false, "children": [{"name": "Leaf", "components": [{"$type": "Tests.Scene.Probe", "tag": "leaf"}]}]},
            {"name": "On", "components": [{"$type": "Tests.Scene.Probe", "tag": "on"}]}]}]})");
    rt.LoadSceneNow(file, "F");
    // Leaf is not switched off itself, but its parent Off is, and that is enough for the plain
    // search to pass over it.
    EXPECT_EQ(rt.Find("Leaf"), nullptr);
    ASSERT_NE(rt.Find("Leaf", true), nullptr);
    // A path starts at a root object and leads to the same object as the bare name. A leading
    // slash, as below, is accepted too.
    EXPECT_EQ(rt.Find("Root/Off/Leaf", true), rt.Find("Leaf", true));
    EXPECT_EQ(rt.Find("/Root/On")->Name(), "On");
    EXPECT_EQ(rt.Find("Root/Missing", true), nullptr);

    EXPECT_EQ(rt.FindObjectsOfType<Probe>().size(), 1u);
    auto all = rt.FindObjectsOfType<Probe>(true);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->tag, "leaf");  // scene order
    // The first probe in scene order is "leaf", but it is under an inactive object, so the plain
    // search goes on to "on".
    EXPECT_EQ(rt.FindObjectOfType<Probe>()->tag, "on");
    // Components below an inactive object never woke.
    EXPECT_EQ(IndexOf("leaf.Awake"), -1);
    // Switching on the parent wakes the component below it and brings it into the plain search,
    // which now finds 2 probes where it found 1.
    rt.Find("Off", true)->SetActive(true);
    EXPECT_GE(IndexOf("leaf.Awake"), 0);
    EXPECT_EQ(rt.FindObjectsOfType<Probe>().size(), 2u);
}

TEST_F(SceneTest, InstantiateCopiesDeeplyAndIndependently) {
    GameObject* original = rt.CreateObject("Orig");
    original->transform().SetLocalPosition({1, 2, 3});
    GameObject* child = rt.CreateObject("Child", original);
    child->AddComponent<Probe>()->tag = "t";
    auto* link = original->AddComponent<Linker>();
    // Both references point inside the tree that gets copied. A copy that took over the plain
    // pointers would still lead to the original child.
    link->_target = child;
    link->_probe = child->GetComponent<Probe>();

    GameObject* copy = rt.Instantiate(*original);
    ASSERT_NE(copy, original);
    GameObject* copiedChild = copy->FindChild("Child");
    ASSERT_NE(copiedChild, nullptr);
    EXPECT_NE(copiedChild, child);
    EXPECT_EQ(copy->transform().LocalPosition(), glm::vec3(1, 2, 3));
    // The component is looked up on the copied child, so the checks compare the copy's own probe
    // with the reference held by the copied Linker.
    auto* copiedProbe = copiedChild->GetComponent<Probe>();
    ASSERT_NE(copiedProbe, nullptr);
    EXPECT_EQ(copiedProbe->tag, "t");
    // References into the copied tree lead to the copies.
    auto* copiedLink = copy->GetComponent<Linker>();
    EXPECT_EQ(copiedLink->_target.Get(), copiedChild);
    EXPECT_EQ(copiedLink->_probe.Get(), copiedProbe);

    // Changes on the copy must not show on the original, neither in a component field nor in the
    // transform.
    copiedProbe->tag = "changed";
    copy->transform().SetLocalPosition({9, 9, 9});
    EXPECT_EQ(child->GetComponent<Probe>()->tag, "t");
    EXPECT_EQ(original->transform().LocalPosition(), glm::vec3(1, 2, 3));
    // Destroying the copy takes its own child with it. The original child has to stay, which it
    // would not if the two trees shared it.
    rt.DestroyImmediate(copy);
    EXPECT_NE(original->FindChild("Child"), nullptr);
}

TEST_F(SceneTest, TemplateInstancesAreIndependentOfTheTemplate) {
    Template t(Json::parse(R"({"name": "Orb", "components": [{"$type": "Tests.Scene.Probe", "tag": "orb"}],
                               "children": [{"name": "Body"}]})"));
    GameObject* a = rt.Instantiate(t);
    GameObject* b = rt.Instantiate(t);
    ASSERT_TRUE(a && b);
    // Changed on one instance only. The other instance and the JSON inside the template must both
    // keep "orb".
    a->GetComponent<Probe>()->tag = "mine";
    EXPECT_EQ(b->GetComponent<Probe>()->tag, "orb");
    EXPECT_EQ(t.Data()["components"][0]["tag"], "orb");
    EXPECT_NE(a->FindChild("Body"), b->FindChild("Body"));
    // Each instance woke once under the tag from the template, so the fields are filled in before
    // Awake. The tag changed above came later and does not touch the recorded entries.
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "orb.Awake"), 2);
}

TEST_F(SceneTest, RefsInASceneFileResolveByPathAndId) {
    // Holder comes first and points to objects further down, so its references cannot be settled
    // while it is being read. "Panels/Loading" is a path, while "#p" goes by the "id" key and not
    // by the name "P".
    Json file = Json::parse(R"({"objects": [
        {"name": "Holder", "components": [{"$type": "Tests.Scene.Linker", "_target": {"$ref": "Panels/Loading"},
                                           "_probe": {"$ref": "#p"}}]},
        {"name": "Panels", "children": [{"name": "Loading", "active": false}]},
        {"name": "P", "id": "p", "components": [{"$type": "Tests.Scene.Probe", "tag": "x"}]}]})");
    rt.LoadSceneNow(file, "R");
    auto* link = rt.FindObjectOfType<Linker>();
    ASSERT_NE(link, nullptr);
    // Loading is inactive in the file. A reference reaches it all the same, unlike a plain Find.
    ASSERT_NE(link->_target.Get(), nullptr);
    EXPECT_EQ(link->_target->Name(), "Loading");
    // The id belongs to an object, but the field asks for a Probe, so the reference leads to that
    // component on the object.
    ASSERT_TRUE(link->_probe);
    EXPECT_EQ(link->_probe->tag, "x");
    rt.DestroyImmediate(rt.Find("P"));
    // The reference notices that its component is gone and turns false; nobody has to clear it.
    EXPECT_FALSE(link->_probe);
}

TEST_F(SceneTest, DontDestroyOnLoadObjectsSurviveASceneLoad) {
    Json file = Json::parse(R"({"objects": [{"name": "Keep", "children": [{"name": "Inner"}]}, {"name": "Drop"}]})");
    rt.LoadSceneNow(file, "One");
    GameObject* inner = rt.Find("Inner");
    rt.DontDestroyOnLoad(inner);  // keeps its root
    GameObject* keep = rt.Find("Keep");
    WeakRef<GameObject> drop(rt.Find("Drop"));
    rt.LoadSceneNow(Json::parse(R"({"objects": [{"name": "New"}]})"), "Two");
    EXPECT_FALSE(drop);
    // The same pointers as before the load, so Keep and Inner were carried over and not built
    // again from the file.
    EXPECT_EQ(rt.Find("Keep"), keep);
    EXPECT_EQ(rt.Find("Keep/Inner"), inner);
    EXPECT_NE(rt.Find("New"), nullptr);
    EXPECT_EQ(rt.ActiveScene().Name(), "Two");
}

TEST_F(SceneTest, LoadSceneByBuildIndexTakesEffectAtTheNextFrame) {
    rt.SetBuildScenes({"Scenes/Startup", "Scenes/Game"});
    // Indices count from 0, so 1 is "Scenes/Game". The call only accepts the request; the active
    // scene changes in the next step.
    ASSERT_TRUE(rt.LoadScene(1));
    EXPECT_NE(rt.ActiveScene().BuildIndex(), 1);
    rt.Step(1.0 / 60);
    EXPECT_EQ(rt.ActiveScene().BuildIndex(), 1);
    // The scene is named after the last part of its path, so "Scenes/Game" becomes "Game".
    EXPECT_EQ(rt.ActiveScene().Name(), "Game");
    // Only indices 0 and 1 exist, so 7 is turned down with false.
    EXPECT_FALSE(rt.LoadScene(7));
}

TEST_F(SceneTest, DeactivationRunsOnDisableAndReactivationOnEnable) {
    GameObject* parent = rt.CreateObject("P");
    GameObject* child = rt.CreateObject("C", parent);
    child->AddComponent<Probe>()->tag = "c";
    g_calls.clear();
    // Only the parent's own flag changes. The child keeps ActiveSelf true but is no longer active
    // in the hierarchy, which is what decides about its hooks.
    parent->SetActive(false);
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());
    // Compares the whole list, so OnDisable must come exactly once and no other hook may come with
    // it.
    EXPECT_EQ(g_calls, std::vector<std::string>{"c.OnDisable"});
    rt.Step(0.1);
    EXPECT_EQ(IndexOf("c.Update"), -1);
    parent->SetActive(true);
    EXPECT_EQ(g_calls.back(), "c.OnEnable");
}

TEST_F(SceneTest, QuitRunsOnApplicationQuitOnEveryComponentThenDestroys) {
    GameObject* a = rt.CreateObject("A");
    a->AddComponent<Probe>()->tag = "a";
    GameObject* kept = rt.CreateObject("K");
    kept->AddComponent<Probe>()->tag = "k";
    // Keeps K across scene loads. Quit has to reach such objects as well as those of the active
    // scene.
    rt.DontDestroyOnLoad(kept);
    rt.Step(0.1);
    g_calls.clear();
    rt.Quit();
    EXPECT_LT(IndexOf("a.OnApplicationQuit"), IndexOf("a.OnDestroy"));
    // Compares K's quit call with A's destroy: the quit calls of all objects come before the first
    // destroy, so no component quits into a half destroyed world.
    EXPECT_LT(IndexOf("k.OnApplicationQuit"), IndexOf("a.OnDestroy"));
    EXPECT_GE(IndexOf("k.OnDestroy"), 0);
    EXPECT_TRUE(rt.HasQuit());
    // A second Quit does nothing, so the count below stays at 1.
    rt.Quit();
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "a.OnApplicationQuit"), 1);
}

TEST_F(SceneTest, TransformComposesThroughParents) {
    GameObject* p = rt.CreateObject("P");
    p->transform().SetLocalPosition({10, 0, 0});
    p->transform().SetLocalEulerAngles({0, 90, 0});
    p->transform().SetLocalScale(glm::vec3(2));
    GameObject* c = rt.CreateObject("C", p);
    c->transform().SetLocalPosition({0, 0, 1});
    // Scale comes first, then rotation, then position. (0, 0, 1) scaled by 2 is (0, 0, 2), a turn
    // of 90 degrees about y makes it (2, 0, 0), and adding (10, 0, 0) gives (12, 0, 0).
    glm::vec3 w = c->transform().Position();
    EXPECT_NEAR(w.x, 12.0f, 1e-4);
    EXPECT_NEAR(w.y, 0.0f, 1e-4);
    EXPECT_NEAR(w.z, 0.0f, 1e-4);
    // Reparenting keeps the world position.
    c->SetParent(nullptr);
    glm::vec3 after = c->transform().Position();
    EXPECT_NEAR(after.x, 12.0f, 1e-4);
    // The world scale was 2 through the parent. Without a parent the object has to carry that 2
    // itself.
    EXPECT_NEAR(glm::length(c->transform().LossyScale() - glm::vec3(2)), 0.0f, 1e-4);
}

TEST_F(SceneTest, UnknownComponentTypeIsLoggedAndSkipped) {
    LogCapture log;
    rt.LoadSceneNow(Json::parse(R"({"objects": [{"name": "X", "components": [{"$type": "No.Such.Type"}]}]})"), "U");
    // The message names the unknown type, so that the faulty entry can be found in the scene file.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No.Such.Type"));
    ASSERT_NE(rt.Find("X"), nullptr);
    // Just the one component is left out. The object around it is still built.
    EXPECT_TRUE(rt.Find("X")->Components().empty());
}

TEST_F(SceneTest, FocusAndPauseReachEveryWokenComponent) {
    // Local to the test and without a registered name, which is enough for a component that is
    // added in code and never read from a file.
    struct Watcher : Component {
        std::vector<std::string>* log = nullptr;
        void OnApplicationFocus(bool f) override { log->push_back(f ? "focus" : "blur"); }
        void OnApplicationPause(bool p) override { log->push_back(p ? "pause" : "resume"); }
    };
    std::vector<std::string> log;
    rt.CreateObject("A")->AddComponent<Watcher>()->log = &log;
    GameObject* kept = rt.CreateObject("K");
    kept->AddComponent<Watcher>()->log = &log;
    rt.DontDestroyOnLoad(kept);
    GameObject* off = rt.CreateObject("Off");
    off->SetActive(false);
    off->AddComponent<Watcher>()->log = &log;  // never woke
    rt.SetApplicationFocus(false);
    rt.SetApplicationPause(true);
    // There are three watchers, but each call adds two entries, because the one on the inactive
    // object is passed over. The object kept across loads is reached too.
    EXPECT_EQ(log, (std::vector<std::string>{"blur", "blur", "pause", "pause"}));
}

TEST_F(SceneTest, AHookThatDestroysASiblingDoesNotSkipTheOthers) {
    struct Breaker : Component {
        GameObject* victim = nullptr;
        void Awake() override { runtime().DestroyImmediate(victim); }
    };
    GameObject* parent = rt.CreateObject("P");
    // Switched off while the tree is built, so that nothing wakes before victim and the tags are
    // set. Breaker uses victim in its Awake.
    parent->SetActive(false);
    GameObject* a = rt.CreateObject("A", parent);
    GameObject* b = rt.CreateObject("B", parent);
    GameObject* c = rt.CreateObject("C", parent);
    a->AddComponent<Probe>()->tag = "a";
    b->AddComponent<Breaker>()->victim = a;  // an earlier sibling goes while B wakes
    c->AddComponent<Probe>()->tag = "c";
    // Wakes A, B and C in turn. While B wakes, A leaves the child list and C moves from index 2 to
    // 1, where a walk that simply counts up would step past it.
    parent->SetActive(true);
    // Three children less the destroyed A.
    EXPECT_EQ(parent->ChildCount(), 2u);
    EXPECT_GE(IndexOf("a.OnDestroy"), 0);
    EXPECT_GE(IndexOf("c.Awake"), 0);
    EXPECT_TRUE(c->ActiveInHierarchy());
}

namespace {
// Runs one piece of work in the hook it is set for, once.
struct Actor : Component {
    std::function<void()> onStart, onUpdate;
    void Start() override {
        // The field is emptied before the work is called, so the work itself may set new work
        // without having it wiped afterwards.
        if (auto f = std::exchange(onStart, nullptr)) f();
    }
    void Update() override {
        // Update comes each frame. After the first call the field is empty and the later frames do
        // nothing.
        if (auto f = std::exchange(onUpdate, nullptr)) f();
    }
};
}  // namespace

// Components that become due while a frame runs (made in a hook, switched on by a later
// component, or moved by the end-of-frame compaction) each start once before their first Update.
TEST_F(SceneTest, ComponentsDueMidFrameStartOnceBeforeTheirFirstUpdate) {
    struct Case {
        const char* name;
        bool inStart;      // the work runs in Start, else in Update
        bool enableEarly;  // switch on an earlier, disabled probe instead of making a new one
        int destroyed;     // objects destroyed in the same hook, so the slots are compacted
    };
    const Case cases[] = {
        {"made in Update", false, false, 0},
        {"made in Start", true, false, 0},
        {"made in Update with compaction", false, false, 40},
        {"earlier one enabled in Start", true, true, 0},
        {"earlier one enabled in Update", false, true, 0},
        {"earlier one enabled in Update with compaction", false, true, 40},
        {"earlier one enabled in Start with compaction", true, true, 40},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // A runtime of its own for each case, so slots used or compacted in one case have no
        // effect on the next.
        Runtime local;
        g_calls.clear();
        // Made before the host, so its probe comes earlier in the order than the component that
        // switches it on.
        GameObject* early = local.CreateObject("Early");
        auto* idle = early->AddComponent<Probe>();
        idle->tag = "due";
        // Disabled before the first step, so its Start is still due when the work enables it.
        idle->SetEnabled(false);
        std::vector<GameObject*> filler;
        // The comma joins both expressions into the loop body. The 50 components lie between the
        // early probe and the host, so destroying 40 of them leaves gaps below the host.
        for (int i = 0; i < 50; ++i) filler.push_back(local.CreateObject("F")), filler.back()->AddComponent<Actor>();
        local.Step(1.0 / 60);
        // Made after the step above, so its Start falls into the first of the three steps that are
        // counted.
        GameObject* host = local.CreateObject("Host");
        auto* actor = host->AddComponent<Actor>();
        // Captures by reference. That holds because the work runs in the steps below, within the
        // same pass of the loop.
        std::function<void()> work = [&] {
            if (k.enableEarly) {
                idle->SetEnabled(true);
            } else {
                local.CreateObject("New")->AddComponent<Probe>()->tag = "due";
            }
            // Destroy waits for the end of the frame, so the compaction happens after the work and
            // after the frame's other hooks.
            for (int i = 0; i < k.destroyed; ++i) local.Destroy(filler[static_cast<size_t>(i)]);
        };
        (k.inStart ? actor->onStart : actor->onUpdate) = work;
        for (int f = 0; f < 3; ++f) local.Step(1.0 / 60);
        EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "due.Start"), 1);
        int start = IndexOf("due.Start");
        int update = IndexOf("due.Update");
        // Without an Update the position would be -1, and the order check below would say nothing
        // useful.
        ASSERT_GE(update, 0);
        EXPECT_LT(start, update);
        // Work done in Start makes the probe due in the same frame, so it updates in frames 1, 2
        // and 3. Work done in Update is too late for that frame, which leaves frames 2 and 3.
        EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "due.Update"), k.inStart ? 3 : 2);
    }
}

namespace {
struct LateBase : Component {
    std::string tag;
    void LateUpdate() override { g_calls.push_back(tag + ".BaseLate"); }
};
// Reaches the hook of the base it extends, as widgets built on a selectable do.
struct LateLeaf : LateBase {
    void LateUpdate() override {
        // The base records first, so each LateUpdate gives a "BaseLate" and "LeafLate" pair in
        // that order.
        LateBase::LateUpdate();
        g_calls.push_back(tag + ".LeafLate");
    }
};
// Overrides no hook at all, so it takes up slots between the other components without adding
// entries.
struct Quiet : Component {};
}  // namespace

// The runtime stops calling the frame hooks a type leaves empty; every component with a hook
// keeps getting it once per step in creation order, through switching off and on, destroys,
// the end-of-frame compaction and components made later.
TEST_F(SceneTest, FrameHooksKeepReachingTheirComponentsInCreationOrder) {
    // Returns a copy of the list for one step. The next call empties the shared list, but results
    // already returned stay as they are.
    auto frame = [&] {
        g_calls.clear();
        rt.Step(0.02);  // one fixed step
        return g_calls;
    };
    auto* a = rt.CreateObject("A")->AddComponent<Probe>();
    a->tag = "a";
    std::vector<GameObject*> quiet;
    // The 60 quiet components lie between a and b, so the hooks have to reach b and d across a
    // long run with nothing to call.
    for (int i = 0; i < 60; ++i) quiet.push_back(rt.CreateObject("Q")), quiet.back()->AddComponent<Quiet>();
    rt.CreateObject("B")->AddComponent<LateLeaf>()->tag = "b";
    auto* d = rt.CreateObject("D")->AddComponent<Probe>();
    d->tag = "d";
    using Calls = std::vector<std::string>;
    // b overrides only LateUpdate, so it appears only in that part, in its place between a and d.
    const Calls all = {"a.FixedUpdate", "d.FixedUpdate", "a.Update", "d.Update",
                       "a.LateUpdate",  "b.BaseLate",    "b.LeafLate", "d.LateUpdate"};
    frame();  // starts
    for (int f = 0; f < 3; ++f) EXPECT_EQ(frame(), all) << "frame " << f;

    d->SetEnabled(false);
    // A full frame while d is off gives the runtime the chance to drop it from its calls. The
    // result is not looked at.
    frame();
    d->SetEnabled(true);
    // d is back in its old place and not at the end, and it gets no second Start. Its OnEnable was
    // recorded before the frame emptied the list.
    EXPECT_EQ(frame(), all);
    // The same round trip through the object instead of the component.
    d->gameObject()->SetActive(false);
    frame();
    d->gameObject()->SetActive(true);
    EXPECT_EQ(frame(), all);

    // Enough destroyed for the slots to be compacted, then one made after them.
    rt.Destroy(a->gameObject());
    for (int i = 0; i < 50; ++i) rt.Destroy(quiet[size_t(i)]);
    // The destroys asked for above are carried out at the end of this step, so a is still called
    // during it.
    frame();
    auto* e = rt.CreateObject("E")->AddComponent<Probe>();
    e->tag = "e";
    // A later one of a type whose other hooks are known to be empty still gets its own.
    rt.CreateObject("F")->AddComponent<LateLeaf>()->tag = "f";
    rt.CreateObject("Q")->AddComponent<Quiet>();
    Calls later = frame();
    // This first frame with e also holds its one Start. With that removed, it must equal the
    // ordinary frame that follows.
    later.erase(std::remove(later.begin(), later.end(), "e.Start"), later.end());
    // a is gone and the rest keep their order after the compaction: b, d, then the new e and f. A
    // hook that only some of them have leaves the others out.
    const Calls after = {"d.FixedUpdate", "e.FixedUpdate", "d.Update",     "e.Update",   "b.BaseLate",
                         "b.LeafLate",    "d.LateUpdate",  "e.LateUpdate", "f.BaseLate", "f.LeafLate"};
    EXPECT_EQ(later, after);
    EXPECT_EQ(frame(), after);
}
