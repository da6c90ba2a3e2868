// Sub-loading: the objects whose colliders lie in the trigger box in front of the camera are
// shown at every camera step, the ones that left it are hidden at the next step.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "CameraFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "presentation/Subload/ObjectSubloadSystem.h"

using namespace CameraTest;
using TQ::Gameplay::SubloadSystem::ObjectSubloadSystem;

namespace {

// Records what sub-loading asks of it.
class Loadable : public Engine::Component, public ISubloadObject {
public:
    void SetActive(bool active) override {
        shown = active;
        calls.push_back(active);
    }
    Engine::GameObject* Object() const override { return gameObject(); }
    const std::string& Key() const override { return key; }

    std::string key;
    bool shown = false;
    std::vector<bool> calls;
};

class Subload : public CameraFixture {
protected:
    void SetUp() override {
        CameraFixture::SetUp();
        // The camera looks from (0, 0, -15) at the origin; the box reaches 15 ahead of it.
        trigger = runtime.CreateObject("Trigger", cameraObject);
        trigger->transform().SetLocalScale({0.1f, 0.1f, 30.0f});
        subload = std::make_shared<ObjectSubloadSystem>();
        subload->SetTrigger(trigger);
        subload->SetSubloadableMask(1u);
        controller->AddEntityComponent(subload);
        controller->Initialize(*systems);
        camera->SetFieldOfView(60.0f);  // half width 0.1 x 60 / 2 = 3
    }

    Loadable* Add(const std::string& key, glm::vec3 at, int layer = 0) {
        auto* o = runtime.CreateObject(key);
        o->transform().SetPosition(at);
        auto* collider = o->AddComponent<Engine::SphereCollider>();
        collider->SetRadius(0.5f);
        collider->SetLayer(layer);
        auto* l = o->AddComponent<Loadable>();
        l->key = key;
        objects[key] = l;
        return l;
    }
    void Step() { controller->StepComponents(0.02f); }
    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        for (const auto& [key, l] : objects)
            if (l->shown) out.push_back(key);
        return out;
    }

    Engine::GameObject* trigger = nullptr;
    std::shared_ptr<ObjectSubloadSystem> subload;
    std::map<std::string, Loadable*> objects;
};

}  // namespace

TEST_F(Subload, ShowsWhatIsInTheBoxAndHidesWhatLeavesItAtTheNextStep) {
    Add("centre", {0, 0, 0});
    Add("side", {3.2f, 0, 0});
    // The box spans z from -30 to 0: a sphere starting just past its far end is out.
    Add("beyond", {0, 0, 0.51f});
    Add("masked", {0, 1, 0}, 3);  // in the box, on another layer
    Step();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"centre", "side"}));
    EXPECT_EQ(trigger->transform().LocalScale(), glm::vec3(6.0f, 6.0f, 30.0f));

    // A narrower view: the side object leaves the box, the centre one is shown again.
    camera->SetFieldOfView(20.0f);
    Step();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"centre"}));
    EXPECT_EQ(objects["side"]->calls, (std::vector<bool>{true, false}));
    EXPECT_EQ(objects["centre"]->calls, (std::vector<bool>{true, true}));
    Step();
    EXPECT_EQ(objects["side"]->calls, (std::vector<bool>{true, false})) << "hidden once, not at every step";

    // Moved into the box, it shows at the next step.
    objects["side"]->transform().SetPosition({0.5f, 0.5f, -2.0f});
    Step();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"centre", "side"}));
    EXPECT_TRUE(objects["beyond"]->calls.empty());
    EXPECT_TRUE(objects["masked"]->calls.empty());
    EXPECT_EQ(subload->ShownKeys().size(), 2u);
}

TEST_F(Subload, AnObjectWithTwoCollidersIsShownOnceAndColliderWithoutObjectIsSkipped) {
    auto* l = Add("double", {0, 0, 0});
    l->gameObject()->AddComponent<Engine::BoxCollider>()->SetSize({1, 1, 1});
    auto* bare = runtime.CreateObject("bare");
    bare->AddComponent<Engine::SphereCollider>()->SetRadius(1.0f);
    Step();
    EXPECT_EQ(l->calls, (std::vector<bool>{true}));
    EXPECT_EQ(subload->ShownKeys(), (std::vector<std::string>{"double"}));
}

TEST_F(Subload, DisabledItLeavesTheLastShownObjectsShown) {
    Add("side", {2.5f, 0, 0});
    Step();
    ASSERT_EQ(Shown(), (std::vector<std::string>{"side"}));
    subload->SetEnabled(false);
    camera->SetFieldOfView(10.0f);
    Step();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"side"}));
    subload->SetEnabled(true);
    Step();
    EXPECT_TRUE(Shown().empty());
}

TEST_F(Subload, TheBoxTurnsWithTheTrigger) {
    Add("centre", {0, 0, 0});
    // Turned a quarter round, the box runs across the view at the camera's depth.
    trigger->transform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    Step();
    EXPECT_TRUE(Shown().empty());
    Add("across", {10, 0, -15});
    Step();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"across"}));
}

TEST_F(Subload, AnObjectDestroyedWhileShownIsForgotten) {
    Add("gone", {0, 0, 0});
    Add("kept", {1, 0, 0});
    Step();
    runtime.Destroy(objects["gone"]->gameObject());
    objects.erase("gone");
    Frame();
    camera->SetFieldOfView(60.0f);
    Step();
    EXPECT_EQ(subload->ShownKeys(), (std::vector<std::string>{"kept"}));
}

// What each collider leads to is kept between steps, and looked up again once sub-load
// objects are made or destroyed.
TEST_F(Subload, ObjectsMadeOrDestroyedBesideKnownCollidersAreFoundAtTheNextStep) {
    auto* late = runtime.CreateObject("late");
    late->AddComponent<Engine::SphereCollider>()->SetRadius(0.5f);
    Add("centre", {1, 0, 0});
    Step();
    EXPECT_EQ(subload->ShownKeys(), (std::vector<std::string>{"centre"}));

    // A sub-load object beside a collider already met without one.
    auto* added = late->AddComponent<Loadable>();
    added->key = "late";
    Step();
    EXPECT_EQ(added->calls, (std::vector<bool>{true}));
    auto keys = subload->ShownKeys();
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"centre", "late"}));

    // Destroyed while shown: nothing is asked of it, and its collider leads nowhere.
    Engine::GameObject* centre = objects["centre"]->gameObject();
    runtime.DestroyImmediate(objects["centre"]);
    objects.erase("centre");
    Step();
    EXPECT_EQ(subload->ShownKeys(), (std::vector<std::string>{"late"}));

    // A new one on the same object, under another key.
    auto* again = centre->AddComponent<Loadable>();
    again->key = "again";
    Step();
    EXPECT_EQ(again->calls, (std::vector<bool>{true}));
    keys = subload->ShownKeys();
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"again", "late"}));
}

// A collider destroyed and another made (likely at the freed address) on an object that is
// no sub-load object: the new collider does not lead to the old collider's object.
TEST_F(Subload, ANewColliderIsNotTakenForADestroyedOne) {
    auto* shown = Add("shown", {0, 0, 0});
    Step();
    ASSERT_EQ(shown->calls, (std::vector<bool>{true}));
    auto* bare = runtime.CreateObject("bare");
    auto* old = shown->gameObject()->GetComponent<Engine::SphereCollider>();
    runtime.DestroyImmediate(old);
    auto* made = bare->AddComponent<Engine::SphereCollider>();
    made->SetRadius(0.5f);
    Step();
    EXPECT_EQ(shown->calls, (std::vector<bool>{true, false}));
    EXPECT_TRUE(subload->ShownKeys().empty());
}

// The box is set again only when the view changed: an unchanged step leaves its transform,
// so neither the physics world nor the renderer places it again.
TEST_F(Subload, AnUnchangedViewLeavesTheBoxAsItWas) {
    Add("centre", {0, 0, 0});
    Step();
    std::uint64_t stamp = Engine::Transform::LastStamp();
    Step();
    EXPECT_FALSE(trigger->transform().ChangedSince(stamp));
    camera->SetFieldOfView(30.0f);
    Step();
    EXPECT_TRUE(trigger->transform().ChangedSince(stamp));
    EXPECT_EQ(trigger->transform().LocalScale(), glm::vec3(3.0f, 3.0f, 30.0f));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"centre"}));
}
