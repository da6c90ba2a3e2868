/*
 * Exercises small scene helpers on a headless runtime: singletons, object pools, keyed coroutines,
 * delayed destruction, objects placed on a sphere, and angle maths. Most tests build a scene from
 * JSON or in code, step frames by hand and then look at the objects. The runtime owns those
 * objects, so a pointer is good only until its object is destroyed, its scene is replaced or the
 * runtime is reset. Some set-up and all end-of-frame work happens only in a step, which is why
 * many checks come after Frame.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/LogCapture.h"
#include "engine/core/TypeReflection.h"
#include "engine/scene/Runtime.h"
#include "framework/GlobalUtils/AnimationEventDestroy.h"
#include "framework/GlobalUtils/CanvasAdapterPoint.h"
#include "framework/GlobalUtils/DictionaryPool.h"
#include "framework/GlobalUtils/EulerAngles.h"
#include "framework/GlobalUtils/ObjectCoroutine.h"
#include "framework/GlobalUtils/OwnerlessCoroutineRunner.h"
#include "framework/GlobalUtils/Pool.h"
#include "framework/GlobalUtils/Singleton.h"
#include "framework/GlobalUtils/SphereObject.h"

namespace {

// Counts its Init calls, so the tests can tell a single set-up from a repeated one.
class TestSingleton : public TQ::Gameplay::Base::Singleton<TestSingleton> {
public:
    int inits = 0;

protected:
    void Init() override { ++inits; }
};

// Reads the singleton while the scene wakes up, before the singleton's own set-up.
class EarlyReader : public Engine::Component {
public:
    // Keeps what Instance returned during its own Awake, for the test to compare later.
    void Awake() override { seen = TestSingleton::Instance(); }
    TestSingleton* seen = nullptr;
};

class Pooled : public Engine::Component {};
class Keyed : public DictionaryObject {};
// The pools are class templates, so each needs a concrete type that can be added as a component.
class PoolOfPooled : public Pool<Pooled> {};
class KeyedPool : public DictionaryPool<Keyed> {};

class SceneUtils : public testing::Test {
protected:
    void SetUp() override { runtime = std::make_unique<Engine::Runtime>(); }
    void TearDown() override { runtime.reset(); }
    // A failed ASSERT leaves only this helper, so the calling test carries on with whatever scene
    // there is.
    void Load(const char* json) { ASSERT_TRUE(runtime->LoadSceneNow(Engine::Json::parse(json), "Scene", 1)); }
    void Frame() { runtime->Step(0.1); }

    std::unique_ptr<Engine::Runtime> runtime;
};

}  // namespace

// These three are registered because the scenes name them in "$type"; the pools and Keyed are only
// created in code here.
ENGINE_TYPE(TestSingleton, "Tests.TestSingleton");
ENGINE_TYPE(EarlyReader, "Tests.EarlyReader");
ENGINE_TYPE(Pooled, "Tests.Pooled");

TEST_F(SceneUtils, SingletonReadBeforeItsSetUpIsKeptAndInitialisedOnce) {
    // Reader is listed before Single so that its Awake asks for the instance first.
    Load(R"({"name": "Scene", "objects": [
        {"name": "Reader", "components": [{"$type": "Tests.EarlyReader"}]},
        {"name": "Single", "components": [{"$type": "Tests.TestSingleton"}]}]})");
    Frame();
    auto* reader = runtime->Find("Reader")->GetComponent<EarlyReader>();
    Engine::GameObject* single = runtime->Find("Single");
    ASSERT_NE(single, nullptr);
    // The early read must find the component already in the scene instead of creating a second
    // one.
    EXPECT_EQ(reader->seen, single->GetComponent<TestSingleton>());
    EXPECT_EQ(TestSingleton::Instance(), reader->seen);
    // Both the early read and the component's own set-up could call Init; the count shows that
    // only one of them did.
    EXPECT_EQ(reader->seen->inits, 1);
    // Kept across scene loads (the reader goes with its scene).
    TestSingleton* kept = reader->seen;
    // This load destroys the reader, so from here on only the copied pointer is used.
    Load(R"({"name": "Other", "objects": []})");
    Frame();
    EXPECT_EQ(TestSingleton::Instance(), kept);
    EXPECT_EQ(kept->inits, 1);
}

TEST_F(SceneUtils, ASecondSingletonDestroysItselfAtSetUp) {
    Load(R"({"name": "Scene", "objects": [
        {"name": "First", "components": [{"$type": "Tests.TestSingleton"}]},
        {"name": "Second", "components": [{"$type": "Tests.TestSingleton"}]}]})");
    Frame();
    EXPECT_NE(runtime->Find("First"), nullptr);
    // The second argument makes Find include switched-off objects, so null means that Second is
    // gone and not merely hidden.
    EXPECT_EQ(runtime->Find("Second", true), nullptr);
    EXPECT_EQ(TestSingleton::Instance(), runtime->Find("First")->GetComponent<TestSingleton>());
}

TEST_F(SceneUtils, SingletonIsCreatedWhenMissingAndNullAfterQuit) {
    // No scene holds a TestSingleton, so Instance creates an object named after the class and
    // initialises it before returning, without a frame in between.
    TestSingleton* made = TestSingleton::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject()->Name(), "TestSingleton");
    EXPECT_EQ(made->inits, 1);
    EXPECT_EQ(TestSingleton::Instance(), made);
    runtime->Quit();
    // After Quit, Instance returns null instead of creating a new object in a runtime that is
    // shutting down.
    EXPECT_EQ(TestSingleton::Instance(), nullptr);
}

// Each runtime has its own: the next one, after a quit, finds none and makes one.
TEST_F(SceneUtils, ASingletonBelongsToTheRuntimeThatMadeIt) {
    TestSingleton* first = TestSingleton::Instance();
    ASSERT_NE(first, nullptr);
    // Marks the first instance: if it were handed out again, the count below would not be 1.
    first->inits = 7;
    runtime->Quit();
    // The old runtime is destroyed before the new one is made, so the two never exist side by
    // side.
    runtime.reset();
    runtime = std::make_unique<Engine::Runtime>();
    TestSingleton* second = TestSingleton::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->inits, 1);
    EXPECT_EQ(runtime->Find("TestSingleton"), second->gameObject());
}

TEST_F(SceneUtils, PoolHandsOutActiveInstancesAndTakesThemBackInactive) {
    Load(R"({"name": "Scene", "objects": [
        {"name": "Template", "components": [{"$type": "Tests.Pooled"}]},
        {"name": "Pool"}]})");
    auto* pool = runtime->Find("Pool")->AddComponent<PoolOfPooled>();
    // Makes three copies of the template, all free: switched off and parented to the pool's
    // object.
    auto free = pool->Create(3, *runtime->Find("Template"));
    ASSERT_EQ(free.size(), 3u);
    EXPECT_EQ(pool->FreeCount(), 3);
    for (Pooled* p : free) {
        EXPECT_FALSE(p->gameObject()->ActiveSelf());
        EXPECT_EQ(p->gameObject()->Parent(), pool->gameObject());
    }
    Pooled* a = pool->Pop();
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->gameObject()->ActiveSelf());
    // Two more pops use up the three copies. The pool does not grow, so the fourth returns null
    // and callers must expect that.
    pool->Pop();
    pool->Pop();
    EXPECT_EQ(pool->Pop(), nullptr);
    pool->Push(a);
    EXPECT_FALSE(a->gameObject()->ActiveSelf());
    EXPECT_EQ(pool->FreeCount(), 1);
    // The copy pushed back is the only free one, so the same object comes out again.
    EXPECT_EQ(pool->Pop(), a);
}

TEST_F(SceneUtils, DictionaryPoolCreatesOnDemandPerKey) {
    Load(R"({"name": "Scene", "objects": [{"name": "Template", "active": false}, {"name": "Pool"}]})");
    auto* pool = runtime->Find("Pool")->AddComponent<KeyedPool>();
    // The template is switched off in the scene, so Find needs true to see it. Pop still returns a
    // switched-on copy.
    Engine::GameObject* original = runtime->Find("Template", true);
    Keyed* a = pool->Pop("rock", *original);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Key, "rock");
    EXPECT_TRUE(a->gameObject()->ActiveSelf());
    EXPECT_EQ(a->gameObject()->Parent(), pool->gameObject());
    // The first "rock" is still in use, so this Pop creates another instead of returning null as
    // the fixed-size pool does.
    Keyed* b = pool->Pop("rock", *original);
    EXPECT_NE(a, b);
    pool->Push("rock", a);
    EXPECT_FALSE(a->gameObject()->ActiveSelf());
    // An instance that was pushed back is reused before a new copy is made for its key.
    EXPECT_EQ(pool->Pop("rock", *original), a);
    EXPECT_NE(pool->Pop("tree", *original), a);
}

namespace {
// Never ends by itself: it counts once when started and once for each frame in which it is
// resumed. It writes through the reference, so the counter must outlive the last frame that runs
// it.
Engine::Sequence CountFrames(int& counter) {
    for (;;) {
        ++counter;
        co_await Engine::NextFrame();
    }
}
}  // namespace

TEST_F(SceneUtils, ObjectCoroutineReplacesTheSequenceOfAKey) {
    Engine::GameObject* owner = runtime->CreateObject("Owner");
    ObjectCoroutine* helper = ObjectCoroutine::CreateFor(owner->transform());
    ASSERT_NE(helper, nullptr);
    EXPECT_EQ(helper->gameObject()->Name(), "CoroutineHelper");
    EXPECT_EQ(helper->gameObject()->Parent(), owner);

    int first = 0, second = 0, other = 0;
    Engine::GameObject* key = runtime->CreateObject("Key");
    // The key is a transform's address; starting another sequence with the same key stops the one
    // before it.
    helper->StartNew(CountFrames(first), &key->transform());
    // Passing a bool instead of a key starts a sequence that StopFor cannot reach; false leaves
    // the others running.
    helper->StartNew(CountFrames(other), false);
    Frame();
    helper->StartNew(CountFrames(second), &key->transform());
    Frame();
    Frame();
    // One count at the start and one in the first frame; the replacement comes before the second
    // frame.
    EXPECT_EQ(first, 2) << "stopped when replaced";
    // One count at the start, then one in each of the two frames that follow.
    EXPECT_EQ(second, 3);
    EXPECT_TRUE(helper->IsRunning(&key->transform()));
    helper->StopFor(&key->transform());
    // Stopping a key that has nothing running does no harm.
    helper->StopFor(&key->transform());
    Frame();
    EXPECT_EQ(second, 3);
    // One count at the start plus four frames, the last of them after StopFor ended the keyed
    // sequence.
    EXPECT_EQ(other, 5) << "a sequence without a key runs on";
    // With true, all running sequences are stopped before the new one starts, including those
    // without a key, so other stays at 5.
    helper->StartNew(CountFrames(second), true);
    Frame();
    EXPECT_EQ(other, 5) << "stopAll";
}

TEST_F(SceneUtils, OwnerlessRunnerRegistersItselfAndOutlivesTheScene) {
    Load(R"({"name": "Scene", "objects": [{"name": "Runner", "components": [{"$type": "OwnerlessCoroutineRunner"}]}]})");
    // The runner comes from the scene, and its registration must also keep it alive when the next
    // load replaces that scene.
    OwnerlessCoroutineRunner* runner = OwnerlessCoroutineRunner::Instance();
    ASSERT_NE(runner, nullptr);
    Load(R"({"name": "Other", "objects": []})");
    EXPECT_EQ(OwnerlessCoroutineRunner::Instance(), runner);
}

TEST_F(SceneUtils, AnimationEventDestroyRemovesItsObjectAtTheEndOfTheFrame) {
    Engine::GameObject* object = runtime->CreateObject("Effect");
    auto* destroyer = object->AddComponent<AnimationEventDestroy>();
    // Watches the object without owning it; the plain pointer cannot be tested once the object is
    // destroyed.
    Engine::WeakRef<Engine::GameObject> ref(object);
    destroyer->DestroyObject();
    // DestroyObject only schedules the removal, which is carried out when the frame ends.
    Frame();
    EXPECT_FALSE(ref);
}

TEST_F(SceneUtils, SphereObjectShowsOnlyWhenEveryConditionHolds) {
    Load(R"({"name": "Scene", "objects": [{"name": "Tree", "components": [
        {"$type": "SphereObject", "ActiveConditions": [true, false]}]}]})");
    // Found with true because one of its conditions starts out false, so the object may be
    // switched off already.
    Engine::GameObject* tree = runtime->Find("Tree", true);
    auto* sphere = tree->GetComponent<SphereObject>();
    // The arguments are the index of a condition and its new value. Setting index 1 makes the list
    // true, true, and the object is shown.
    sphere->SetActive(1, true);
    EXPECT_TRUE(tree->ActiveSelf());
    sphere->SetActive(0, false);
    EXPECT_FALSE(tree->ActiveSelf());
    Engine::LogCapture log;
    // There are two conditions, so index 2 is out of range: an error is logged and the object
    // stays as it was.
    sphere->SetActive(2, true);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Not enough conditions!"));
    EXPECT_FALSE(tree->ActiveSelf());
}

TEST_F(SceneUtils, SphereObjectFacesThePlanetCentreThenTurnsByItsAngles) {
    // Both objects stand at the same point and differ only in _playModeUpdate, so any difference
    // after the frame comes from that flag.
    Load(R"({"name": "Scene", "objects": [
        {"name": "Still", "transform": {"position": [0, 0, 5]}, "components": [{"$type": "SphereObject"}]},
        {"name": "Live", "transform": {"position": [0, 0, 5]}, "components": [{"$type": "SphereObject", "_playModeUpdate": true}]}]})");
    Frame();
    Engine::Transform& still = runtime->Find("Still")->transform();
    Engine::Transform& live = runtime->Find("Live")->transform();
    EXPECT_NEAR(glm::length(still.Forward() - glm::vec3(0, 0, 1)), 0.0f, 1e-5f) << "only with _playModeUpdate";
    // Facing -z, then 90 degrees about X: forward goes down, up toward the centre.
    EXPECT_NEAR(glm::length(live.Forward() - glm::vec3(0, -1, 0)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(live.Up() - glm::vec3(0, 0, -1)), 0.0f, 1e-4f);

    auto* sphere = runtime->Find("Still")->GetComponent<SphereObject>();
    // Still does not turn by itself, so the rotation is run by hand here.
    sphere->ExecuteRotate(false);
    // Look toward +z from the local position, then X - 90: forward goes up.
    EXPECT_NEAR(glm::length(still.Forward() - glm::vec3(0, 1, 0)), 0.0f, 1e-4f);
}

TEST(EulerAngles, RoundTripAndComposeZThenXThenY) {
    for (glm::vec3 e : {glm::vec3(10, 20, 30), glm::vec3(-45, 170, 5), glm::vec3(0, 270, 90), glm::vec3(89, 0, 0)}) {
        glm::quat q = EulerAngles::ToQuaternion(e);
        glm::quat back = EulerAngles::ToQuaternion(EulerAngles::FromQuaternion(q));
        // A quaternion and its negative are the same rotation, hence the absolute value. Rotations
        // are compared because different angles can describe the same one.
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5f) << e.x << " " << e.y << " " << e.z;
    }
    // With X well away from 90 degrees the angles themselves come back, in degrees, and not just
    // an equal rotation.
    glm::vec3 e = EulerAngles::FromQuaternion(EulerAngles::ToQuaternion({30, 40, 50}));
    EXPECT_NEAR(e.x, 30, 1e-3);
    EXPECT_NEAR(e.y, 40, 1e-3);
    EXPECT_NEAR(e.z, 50, 1e-3);
    // Y after X: yaw 90 of a pitched-down forward.
    glm::vec3 f = EulerAngles::ToQuaternion({90, 90, 0}) * glm::vec3(0, 0, 1);
    // X first turns (0, 0, 1) to (0, -1, 0), which Y leaves alone; in the opposite order the
    // result would be (1, 0, 0).
    EXPECT_NEAR(glm::length(f - glm::vec3(0, -1, 0)), 0.0f, 1e-5f);
    glm::vec3 r = EulerAngles::ToQuaternion({0, 90, 90}) * glm::vec3(1, 0, 0);
    // Z turns (1, 0, 0) to (0, 1, 0), which lies on the Y axis and stays; with Y first it would
    // end at (0, 0, -1).
    EXPECT_NEAR(glm::length(r - glm::vec3(0, 1, 0)), 0.0f, 1e-5f) << "Z applies before Y";
}

namespace {
// Screen point (x, y, depth) to world: the screen is the plane z = depth, one unit per pixel.
struct FlatCamera {
    // Returning the point unchanged lets the expected angle be worked out by hand. GetDeltaAngle
    // accepts this plain struct, so a camera needs no common base class.
    glm::vec3 ScreenToWorldPoint(glm::vec3 p) const { return p; }
};
}  // namespace

TEST_F(SceneUtils, CanvasAdapterPointAngle) {
    // The first point is the corner and the other two give the directions from it. The angle comes
    // back as zero or negative, so a right angle is -90 and opposite directions give -180.
    EXPECT_NEAR(CanvasAdapterPoint::DeltaAngle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), -90.0f, 1e-4f);
    EXPECT_NEAR(CanvasAdapterPoint::DeltaAngle({0, 0, 0}, {1, 0, 0}, {2, 0, 0}), 0.0f, 1e-4f);
    EXPECT_NEAR(CanvasAdapterPoint::DeltaAngle({0, 0, 0}, {1, 0, 0}, {-1, 0, 0}), -180.0f, 1e-3f);
    // The first two points coincide, so one direction has no length; the result is 0 instead of a
    // division by zero.
    EXPECT_EQ(CanvasAdapterPoint::DeltaAngle({1, 1, 1}, {1, 1, 1}, {0, 1, 0}), 0.0f);

    Engine::GameObject* anchorObject = runtime->CreateObject("Anchor");
    anchorObject->transform().SetLocalPosition({0, 10, 0});
    auto* anchor = anchorObject->AddComponent<CanvasAdapterPoint>();
    // The anchor is available as the instance as soon as it is added, without a frame in between.
    EXPECT_EQ(CanvasAdapterPoint::Instance(), anchor);
    Engine::GameObject* target = runtime->CreateObject("Target");
    target->transform().SetLocalPosition({0, 0, 12});
    // The scale is taken off the distance: 12 - 2 gives the depth of 10 checked below.
    target->transform().SetLocalScale(glm::vec3(2));
    // depth 12 - 2 = 10: w = (0, 10, 10); u = (0, 0, 12), v = (0, -10, 2).
    EXPECT_FLOAT_EQ(CanvasAdapterPoint::Depth(*target, {0, 0, 0}), 10.0f);
    // The dot product of u and v is 12 * 2 = 24, and their lengths are 12 and sqrt(100 + 4). The
    // cosine is about 0.196, so the expected angle is about -78.7 degrees.
    float expected = -glm::degrees(std::acos(24.0f / (12.0f * std::sqrt(104.0f))));
    EXPECT_NEAR(anchor->GetDeltaAngle(FlatCamera{}, *target, {0, 0, 0}), expected, 1e-3f);
}
