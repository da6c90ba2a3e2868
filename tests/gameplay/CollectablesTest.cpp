// The pickup spawners on the test planet (six regions on the equator), with the pickup of
// fixtures/Collectables: a collectable whose child "Body" carries a collider. Frames run the
// whole runtime, sequences included, at 0.25 s.
#include <gtest/gtest.h>

#include <algorithm>

#include "GameplayFixture.h"
#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/UIEventSystem.h"
#include "framework/InputSystem/InputSystem.h"
#include "meta/Interactables/CollectableDestroy.h"
#include "meta/Interactables/CollectablePointer.h"
#include "engine/physics/Collider.h"
#include "gameplay/Controllers/Collectables/CollectableGenerator.h"
#include "gameplay/Controllers/Collectables/PlaneCreator.h"
#include "meta/Interactables/Collectable.h"
#include "meta/Interactables/CollectableData.h"
#include "meta/Interactables/InteractableHandler.h"
#include "engine/physics/Physics.h"
#include "framework/Economy/Currency/Wallet.h"
#include "gameplay/Controllers/Economy/IncomeHandler.h"

namespace GameplayTest {
namespace {

using TQ::Gameplay::Interactables::Collectable;
using TQ::Gameplay::Interactables::CollectableData;

// Build() creates the spawners through the beforeInit hook, so planes, taps, generator and income
// are null until a test has called it.
class Collectables : public GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        // The seed makes the drawn regions, periods and delays the same in every run.
        Engine::Random::Global().Seed(7);
        auto data = std::make_shared<CollectableData>();
        data->SetObjectPrefab("Collectables/Pickup");
        // The test keeps the same object that the spawners are given, so a pay or prefab set on it
        // before Build() reaches the planes and the map pickups alike.
        pay = data;
        beforeInit = [this, data] {
            if (withTouch) runtime->Instantiate("Input/TouchArea");
            if (withTaps) income = Add<TQ::Gameplay::Controllers::IncomeHandler>();
            planes = Add<PlaneCreator>();
            planes->SetCollectables({data});
            planes->SetSpawnTimeRange({20.0f, 40.0f});
            planes->SetSpeeds(45.0f, 4.0f);
            planes->SetIsTicking(false);  // the tests launch the planes
            taps = Add<TQ::Gameplay::Interactables::InteractableHandler>();
            if (withGenerator) {
                generator = Add<CollectableGenerator>();
                generator->SetCollectables({data});
                generator->SetTimeSpawn({30.0f, 60.0f});
            }
        };
    }

    void Steps(int count) {
        for (int i = 0; i < count; ++i) runtime->Step(0.25);
    }

    // Lifts a new plane's visible part to the height of the regions' middles, so that its
    // flight passes over them.
    Engine::GameObject* Launch() {
        // Ticks the creator once and returns null unless exactly one plane was added. New planes
        // are appended, so the last one is the new one.
        const size_t before = planes->Planes().size();
        planes->Tick();
        auto all = planes->Planes();
        if (all.size() != before + 1) return nullptr;
        Engine::GameObject* plane = all.back();
        // The planet's centre is the origin, so the length of a region's middle position is its
        // height above the centre.
        const float height = glm::length((*planes->StartOf(plane))->MiddlePosition());
        plane->Child(0)->transform().SetLocalPosition(glm::vec3(0.0f, 0.0f, height));
        return plane;
    }

    // Counts the planet's direct children that carry a collectable, planes as well as map pickups.
    // Objects already marked destroyed can still be in the child list and are left out.
    int LivePickups() const {
        int n = 0;
        for (size_t i = 0; i < planet->gameObject()->ChildCount(); ++i) {
            auto* child = planet->gameObject()->Child(i);
            if (!child->IsDestroyed() && child->GetComponent<Collectable>()) ++n;
        }
        return n;
    }

    PlaneCreator* planes = nullptr;
    CollectableGenerator* generator = nullptr;
    TQ::Gameplay::Interactables::InteractableHandler* taps = nullptr;
    // The hook reads these three switches when Build() runs, so a test has to set them before that
    // call. Without withGenerator or withTaps the matching pointer, generator or income, stays
    // null.
    bool withGenerator = false;
    bool withTaps = false;
    bool withTouch = false;
    std::shared_ptr<CollectableData> pay;
    TQ::Gameplay::Controllers::IncomeHandler* income = nullptr;

    // A release of `type` with the camera's ray through the map pickup's body from outside.
    void TapOnThePickup(InputType type) {
        auto* current = dynamic_cast<Collectable*>(generator->CurrentCollectable());
        ASSERT_NE(current, nullptr);
        auto colliders = current->gameObject()->GetComponentsInChildren<Engine::Collider>(true);
        ASSERT_FALSE(colliders.empty());
        // Seen from the planet's centre, the direction to the body is "up" there. The ray starts
        // 20 units out and points back at the centre, so it meets the body from outside.
        const glm::vec3 up = glm::normalize(colliders.front()->gameObject()->transform().Position());
        camera->ray = Engine::Ray{up * 20.0f, -up};
        // No frame runs between the last move and the ray test, so the colliders have to be
        // brought up to date by hand.
        Engine::Physics::SyncTransforms();
        taps->PointerUp(type);
    }
    float Balance(TQ::Gameplay::Currency::ResourceType type) {
        return TQ::Gameplay::Currency::Wallet::Instance()->Get(type).Value().Number();
    }
};

TEST_F(Collectables, EveryPlaneFliesToAnotherRegionAndDrawsItsNextPeriodInRange) {
    Build();
    // No frame is stepped between the ticks, so none of the thirty planes can arrive and disappear
    // before they are counted.
    for (int i = 0; i < 30; ++i) {
        planes->Tick();
        EXPECT_GE(planes->SpawnPeriod(), 20.0f);
        EXPECT_LE(planes->SpawnPeriod(), 40.0f);
    }
    auto all = planes->Planes();
    ASSERT_EQ(all.size(), 30u);
    for (auto* plane : all) {
        ASSERT_NE(planes->StartOf(plane), nullptr);
        EXPECT_NE((*planes->StartOf(plane))->Key(), (*planes->TargetOf(plane))->Key());
    }
}

TEST_F(Collectables, APickupsCollidersSitOnThePickLayer) {
    Build();
    Engine::GameObject* plane = Launch();
    ASSERT_NE(plane, nullptr);
    Steps(1);
    auto colliders = plane->GetComponentsInChildren<Engine::Collider>(true);
    // Without this check a plane with no collider would pass, because the loop below would have
    // nothing to look at.
    ASSERT_FALSE(colliders.empty());
    for (auto* c : colliders) EXPECT_EQ(c->Layer(), Collectable::PickLayer);
}

TEST_F(Collectables, ATappedPlaneIsAPickupAndThenAShootDown) {
    Build();
    Engine::GameObject* plane = Launch();
    ASSERT_NE(plane, nullptr);
    Steps(2);
    codes.clear();
    plane->GetComponent<Collectable>()->Interact();
    EXPECT_EQ(codes, (std::vector<std::string>{"collectable_interact", "shoot_down_plane"}));
    // The plane goes away only in the next step, so the object can still be called here, and the
    // second call has to add no code.
    plane->GetComponent<Collectable>()->Interact();  // a second tap takes nothing
    EXPECT_EQ(codes.size(), 2u);
    Steps(1);
    EXPECT_TRUE(planes->Planes().empty());
    EXPECT_EQ(LivePickups(), 0);
}

TEST_F(Collectables, APlaneThatReachesItsTargetShrinksAwayUnannounced) {
    Build();
    Engine::GameObject* plane = Launch();
    ASSERT_NE(plane, nullptr);
    const glm::vec3 target = (*planes->TargetOf(plane))->MiddlePosition();
    codes.clear();
    float closest = 1e9f;
    // 45 degrees a second: the farthest target, 150 degrees away, is reached within 4 s.
    for (int i = 0; i < 40 && LivePickups() > 0; ++i) {
        // The distance is taken before the step, while the loop condition has just confirmed that
        // the plane still exists; the step may remove it.
        closest = std::min(closest, glm::distance(plane->Child(0)->transform().Position(), target));
        Steps(1);
    }
    // A frame carries the plane 11.25 degrees, so the samples can fall on either side of the
    // target; 3 units leave room for that.
    EXPECT_LT(closest, 3.0f);
    EXPECT_EQ(LivePickups(), 0);
    // Neither the pickup code nor the shoot-down code is published, since nobody tapped the plane.
    EXPECT_TRUE(codes.empty());
}

TEST_F(Collectables, TheNextMapPickupComesThirtyToSixtySecondsAfterATapAndNeverBeside) {
    withGenerator = true;
    Build();
    // The first map pickup does not wait for the delay: it is there after one frame.
    Steps(1);
    for (int round = 0; round < 3; ++round) {
        ASSERT_EQ(LivePickups(), 1) << round;
        auto* current = dynamic_cast<Collectable*>(generator->CurrentCollectable());
        ASSERT_NE(current, nullptr);
        codes.clear();
        current->Interact();
        // A map pickup publishes the pickup code alone; "shoot_down_plane" belongs to the planes.
        EXPECT_EQ(codes, (std::vector<std::string>{"collectable_interact"}));
        EXPECT_GE(generator->Delay(), 30.0f);
        EXPECT_LE(generator->Delay(), 60.0f);
        // The delay is copied before the frames run, because the generator may draw another one
        // while the test counts.
        const float delay = generator->Delay();
        int frames = 0;
        // The limit of 400 frames is 100 s, well past the longest delay of 60 s, so it only stops
        // a pickup that fails to come.
        while (LivePickups() == 0 && frames < 400) {
            Steps(1);
            ++frames;
        }
        // Half a second, or two frames, covers the rounding of the delay to whole frames.
        EXPECT_NEAR(frames * 0.25f, delay, 0.5f) << round;
        Steps(200);  // the countdown has long run out: still one
        EXPECT_EQ(LivePickups(), 1);
    }
}

using TQ::Gameplay::Currency::ResourceType;
using TQ::Gameplay::Currency::ResourceValue;

// 100 soft times 1.5, plus an income of 2 times 10, is 170; the hard entry gets the income
// part too. Only a tap pays, and only once.
TEST_F(Collectables, ATapOnAMapPickupPaysItsEntriesTimesTheMultiplierPlusTheIncomePart) {
    withGenerator = true;
    withTaps = true;
    // The multiplier is drawn from a range, and 1.5 at both ends fixes it. The last argument is
    // the factor for the income part, here 10.
    pay->SetPay({ResourceValue(ResourceType::Soft, TQ::Gameplay::Base::BigNumber(100.0f)),
                 ResourceValue(ResourceType::Hard, TQ::Gameplay::Base::BigNumber(4.0f))},
                {1.5f, 1.5f}, 10.0f);
    Build();
    Approve("AA");
    income->SetIncome(TQ::Gameplay::Base::BigNumber(2.0f));
    Steps(1);
    ASSERT_EQ(LivePickups(), 1);
    const float soft = Balance(ResourceType::Soft), hard = Balance(ResourceType::Hard);
    for (InputType ignored : {InputType::Drag, InputType::Multi}) {
        TapOnThePickup(ignored);
        EXPECT_FLOAT_EQ(Balance(ResourceType::Soft), soft);
    }
    // The pickup is fetched before the tap, since the generator may let go of it once it is taken.
    auto* pickup = dynamic_cast<Collectable*>(generator->CurrentCollectable());
    codes.clear();
    TapOnThePickup(InputType::Direct);
    EXPECT_EQ(codes, (std::vector<std::string>{"collectable_interact"}));
    EXPECT_FLOAT_EQ(Balance(ResourceType::Soft), soft + 170.0f);
    // 4 times 1.5 is 6, plus 2 times 10 is 26, the same number the second text shows.
    EXPECT_FLOAT_EQ(Balance(ResourceType::Hard), hard + 4.0f * 1.5f + 20.0f);
    EXPECT_EQ(pickup->ResourceTexts(), (std::vector<std::string>{"170<sprite=0>", "26<sprite=1>"}));
    // This call goes straight to the pickup, past the ray, so it is the pickup itself that refuses
    // to pay twice.
    pickup->Interact(systems);
    EXPECT_FLOAT_EQ(Balance(ResourceType::Soft), soft + 170.0f);
}

}  // namespace
}  // namespace GameplayTest

namespace GameplayTest {
namespace {

TEST_F(Collectables, ATapWhoseRayHitsAPlaneShootsItDownAndOneThatMissesDoesNothing) {
    Build();
    Engine::GameObject* plane = Launch();
    ASSERT_NE(plane, nullptr);
    Steps(2);  // grown in
    // The ray aims at the child, not at the plane's root, because Launch() lifted only the child
    // and left the root where it was.
    const glm::vec3 body = plane->Child(0)->transform().Position();
    const glm::vec3 up = glm::normalize(body);
    codes.clear();
    // Before a player country exists taps take nothing.
    camera->ray = Engine::Ray{up * 20.0f, -up};
    Engine::Physics::SyncTransforms();
    taps->PointerUp(InputType::Direct);
    EXPECT_TRUE(codes.empty());
    Approve("BB");
    // Choosing the country may publish codes of its own, so the list is emptied again before the
    // taps are judged.
    codes.clear();
    // A drag's release, and a tap beside the plane, take nothing either.
    taps->PointerUp(InputType::Drag);
    // Crossing with the y axis gives a direction at right angles to "up". The regions lie on the
    // equator, so the two axes are not parallel and the result can be normalized.
    const glm::vec3 side = glm::normalize(glm::cross(up, glm::vec3(0, 1, 0)));
    camera->ray = Engine::Ray{up * 20.0f + side * 1.5f, -up};  // parallel, one and a half units beside it
    taps->PointerUp(InputType::Direct);
    EXPECT_TRUE(codes.empty()) << ::testing::PrintToString(codes);
    camera->ray = Engine::Ray{up * 20.0f, -up};
    taps->PointerUp(InputType::Direct);
    EXPECT_EQ(codes, (std::vector<std::string>{"collectable_interact", "shoot_down_plane"}));
    Steps(1);
    EXPECT_EQ(LivePickups(), 0);
}

}  // namespace
}  // namespace GameplayTest

namespace GameplayTest {
namespace {

using TQ::Gameplay::Interactables::CollectableDestroy;
using TQ::Gameplay::Interactables::CollectablePointer;
using TQ::Gameplay::Interactables::IInteractable;

// Pickups that go through their CollectableDestroy, tapped through the input system: a press
// and release on the full-screen touch area, the camera's ray through the pickup.
class TappedPickups : public Collectables {
protected:
    // The UI event system and the input are shared by the whole process, so presses left over from
    // another test are cleared. On a screen of 540 x 960 the gestures at (270, 480) land in the
    // centre.
    void SetUp() override {
        Collectables::SetUp();
        Engine::UIEventSystem::Instance().Reset();
        Engine::Input::SetScreenSize({540, 960});
        withGenerator = true;
        withTaps = true;
        withTouch = true;
    }

    // The prefab and the pay are set before Build(), which creates the spawners from them. The
    // step afterwards brings the first pickup, and the balances are read last, so the tests
    // measure only what the taps add.
    void Start(const std::string& pickupTemplate) {
        pay->SetObjectPrefab(pickupTemplate);
        pay->SetPay({ResourceValue(ResourceType::Soft, TQ::Gameplay::Base::BigNumber(100.0f)),
                     ResourceValue(ResourceType::Hard, TQ::Gameplay::Base::BigNumber(4.0f))},
                    {1.5f, 1.5f}, 10.0f);
        Build();
        ASSERT_NE(InputSystem::Instance(), nullptr);
        Approve("AA");
        income->SetIncome(TQ::Gameplay::Base::BigNumber(2.0f));
        Steps(1);
        pickup = dynamic_cast<Collectable*>(generator->CurrentCollectable());
        ASSERT_NE(pickup, nullptr);
        pickupObject = pickup->gameObject();
        pickup->OnInteract() += [this](IInteractable&) { ++pickupEvents; };
        soft = Balance(ResourceType::Soft);
        hard = Balance(ResourceType::Hard);
    }

    // The ray from beside the named child, level with it, so that it meets nothing else.
    void AimAt(const std::string& child) {
        Engine::GameObject* target = pickupObject->FindChild(child);
        ASSERT_NE(target, nullptr);
        const glm::vec3 at = target->transform().Position();
        const glm::vec3 side = glm::normalize(glm::cross(glm::normalize(at), glm::vec3(0, 1, 0)));
        // The ray runs sideways, not down from above, because the body and the pointer belong to
        // one pickup and a ray from above could meet the wrong one first.
        camera->ray = Engine::Ray{at + side * 20.0f, -side};
        Engine::Physics::SyncTransforms();
    }

    // A press and a release `moved` pixels away, a frame each.
    void Gesture(glm::vec2 moved = {0, 0}) {
        // Press and release each get a frame of their own, so one gesture takes 0.5 s. A release
        // 40 pixels away already counts as a drag.
        const glm::vec2 from{270, 480};
        Engine::Input::InjectPointerDown(0, from);
        Steps(1);
        Engine::Input::InjectPointerUp(0, from + moved);
        Steps(1);
    }

    // The pickup's object, or null once it is gone (destroyed objects are freed).
    bool Alive() const { return pickupObject.Get() && !pickupObject->IsDestroyed(); }

    Collectable* pickup = nullptr;
    // A weak reference, since the object is freed during some tests and Alive() has to ask about
    // it afterwards.
    Engine::WeakRef<Engine::GameObject> pickupObject;
    int pickupEvents = 0;
    float soft = 0, hard = 0;
};

TEST_F(TappedPickups, ATapPaysOnceAndTheAnimatedPickupFallsForTwoSecondsBeforeItGoes) {
    Start("Collectables/FallingPickup");
    auto* animator = pickupObject->FindChild("Body")->GetComponent<Engine::Animator>();
    ASSERT_NE(animator, nullptr);
    AimAt("Body");
    Gesture({40, 0});  // a drag
    EXPECT_FLOAT_EQ(Balance(ResourceType::Hard), hard);
    codes.clear();
    Gesture();
    EXPECT_EQ(codes, (std::vector<std::string>{"collectable_interact"}));
    // The hard entry: 4 x 1.5 plus the income part 2 x 10 (the soft balance also earns the income).
    EXPECT_FLOAT_EQ(Balance(ResourceType::Hard), hard + 26.0f);
    // The gestures take several frames, in which the income is paid as well, so the soft balance
    // has only a lower bound; the hard balance gets no income and is compared exactly.
    EXPECT_GE(Balance(ResourceType::Soft), soft + 170.0f);
    EXPECT_EQ(pickupEvents, 1);
    EXPECT_EQ(animator->CountOf(Engine::AnimatorCall::Kind::SetTrigger, "Fall"), 1);
    // The effect stands where the animator was, beside the pickup on the planet.
    Engine::GameObject* burst = planet->gameObject()->FindChild("Burst");
    ASSERT_NE(burst, nullptr);
    EXPECT_LT(glm::distance(burst->transform().Position(), pickupObject->FindChild("Body")->transform().Position()), 0.6f);
    // A second tap during the fall pays nothing (two frames of 0.25 s).
    Gesture();
    EXPECT_FLOAT_EQ(Balance(ResourceType::Hard), hard + 26.0f);
    EXPECT_EQ(pickupEvents, 1);
    // Counting starts at 2 because the second gesture has already used up two frames of the fall.
    // The loop's limit of 40 frames is 10 s.
    int frames = 2;
    while (Alive() && frames < 40) {
        Steps(1);
        ++frames;
    }
    EXPECT_NEAR(frames * 0.25f, CollectableDestroy::FallSeconds, 0.3f);
}

TEST_F(TappedPickups, ATapOnThePointerPaysThePickupAndRaisesBothEvents) {
    Start("Collectables/FallingPickup");
    auto* pointer = pickupObject->FindChild("Pointer")->GetComponent<CollectablePointer>();
    ASSERT_NE(pointer, nullptr);
    // The pointer has to be tied to this very pickup, as a tap on it is passed on to its target.
    ASSERT_EQ(pointer->Target(), pickup);
    int pointerEvents = 0;
    pointer->OnInteract() += [&](IInteractable& which) {
        // The event names the pointer as the thing taken, not the pickup behind it.
        EXPECT_EQ(&which, static_cast<IInteractable*>(pointer));
        ++pointerEvents;
    };
    AimAt("Pointer");
    codes.clear();
    Gesture();
    EXPECT_FLOAT_EQ(Balance(ResourceType::Hard), hard + 26.0f);
    EXPECT_EQ(pickupEvents, 1);
    EXPECT_EQ(pointerEvents, 1);
    // The tap goes through two interactables but publishes the pickup code once.
    EXPECT_EQ(codes, (std::vector<std::string>{"collectable_interact"}));
    // The pointer takes nothing more once its pickup is taken.
    pointer->Interact(systems);
    EXPECT_EQ(pointerEvents, 1);
    EXPECT_FLOAT_EQ(Balance(ResourceType::Hard), hard + 26.0f);
}

TEST_F(TappedPickups, WithoutAnAnimatorThePickupGoesAtTheEndOfTheTapsFrame) {
    Start("Collectables/PlainPickup");
    // The position is read before the tap, because the object is gone when the effect is compared
    // with it.
    const glm::vec3 where = pickupObject->transform().Position();
    AimAt("Body");
    Engine::Input::InjectPointerDown(0, {270, 480});
    Steps(1);
    Engine::Input::InjectPointerUp(0, {270, 480});
    // A frame of zero length handles the release and the clean-up at its end without letting time
    // pass. Gesture() would step 0.25 s here and could hide a short delay.
    runtime->Step(0.0);
    EXPECT_FLOAT_EQ(Balance(ResourceType::Hard), hard + 26.0f);
    EXPECT_FALSE(Alive());
    Engine::GameObject* burst = planet->gameObject()->FindChild("Burst");
    ASSERT_NE(burst, nullptr);
    // With no animator the effect stands at the pickup's own position, so the tolerance covers
    // rounding only.
    EXPECT_LT(glm::distance(burst->transform().Position(), where), 1e-4f);
}

TEST_F(TappedPickups, ATwoFingerReleaseTakesNothing) {
    Start("Collectables/FallingPickup");
    AimAt("Body");
    Engine::Input::InjectTouchDown(0, {270, 480});
    Steps(1);
    Engine::Input::InjectTouchDown(1, {370, 480});
    Steps(1);
    // The fingers are lifted one after the other, with frames between. The second is then the only
    // one left on the screen, yet its release must not count as a tap, because the gesture had two
    // fingers.
    Engine::Input::InjectTouchUp(0, {270, 480});
    Steps(1);
    Steps(1);
    Engine::Input::InjectTouchUp(1, {370, 480});
    Steps(1);
    EXPECT_FLOAT_EQ(Balance(ResourceType::Hard), hard);
    EXPECT_EQ(pickupEvents, 0);
    EXPECT_TRUE(Alive());
}

}  // namespace
}  // namespace GameplayTest
