/*
 * Tests for three small camera components, run in a real Runtime and stepped by 0.02 s. The
 * follower scene comes from JSON, while the other scenes are built in code, and the tests read the
 * resulting camera and transform values back after a step. Inputs are set before each step,
 * because the components do their work inside it.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/render/Camera.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"
#include "presentation/CameraSystem/CameraConstraint.h"
#include "presentation/CameraSystem/FOVPositionAdapter.h"
#include "presentation/CameraSystem/FPSUnlock.h"

using namespace TQ::Gameplay::CameraSystem;

namespace {

// A leading camera and a second one that follows it, both from scene data.
Engine::Json FollowScene(bool fov, bool ortho, bool pos) {
    // The flags are spliced into the JSON as bare true or false words. The first one is wrapped in
    // std::string because two string literals cannot be joined with +.
    return Engine::Json::parse(R"({ "name": "Follow", "objects": [
      { "name": "Lead", "transform": { "position": [1, 2, 3] }, "components": [
        { "$type": "Engine.Camera", "_fieldOfView": 40, "_orthographic": true, "_orthographicSize": 3 } ] },
      { "name": "Follower", "transform": { "position": [9, 9, 9] }, "components": [
        { "$type": "Engine.Camera", "_fieldOfView": 70, "_orthographicSize": 8, "_main": false },
        { "$type": "TQ.Gameplay.CameraSystem.CameraConstraint", "_followingCamera": { "$ref": "Lead" },
          "SaveFOV": )" + std::string(fov ? "true" : "false") + R"(, "SaveOrthoSize": )" + (ortho ? "true" : "false") +
                                 R"(, "UpdatePos": )" + (pos ? "true" : "false") + R"( },
        { "$type": "TQ.Gameplay.CameraSystem.FPSUnlock" } ] } ] })");
}

}  // namespace

// Each flag is tried alone, then none and all together, so a flag that copies the wrong value
// shows up. The projection has no flag: the follower turns orthographic in all five cases.
TEST(CameraConstraint, CopiesTheProjectionAlwaysAndTheRestWhenAsked) {
    struct Case {
        bool fov, ortho, pos;
    } cases[] = {{false, false, false}, {true, false, false}, {false, true, false}, {false, false, true}, {true, true, true}};
    for (const auto& c : cases) {
        Engine::Runtime runtime;
        ASSERT_TRUE(runtime.LoadSceneNow(FollowScene(c.fov, c.ortho, c.pos), "Follow"));
        auto* follower = runtime.Find("Follower");
        ASSERT_NE(follower, nullptr);
        auto* constraint = follower->GetComponent<CameraConstraint>();
        ASSERT_NE(constraint, nullptr);
        EXPECT_NE(follower->GetComponent<FPSUnlock>(), nullptr);
        runtime.Step(0.02);
        auto* camera = follower->GetComponent<Engine::Camera>();
        EXPECT_EQ(constraint->CurrentCamera(), camera);
        EXPECT_TRUE(camera->Orthographic());
        // 40 and 3 are the leader's values, 70 and 8 the follower's own, so each number tells
        // which camera it came from.
        EXPECT_EQ(camera->FieldOfView(), c.fov ? 40.0f : 70.0f);
        EXPECT_EQ(camera->OrthographicSize(), c.ortho ? 3.0f : 8.0f);
        EXPECT_EQ(follower->transform().Position(), c.pos ? glm::vec3(1, 2, 3) : glm::vec3(9, 9, 9));
        // It follows every frame, also later changes.
        auto* lead = runtime.Find("Lead")->GetComponent<Engine::Camera>();
        lead->SetOrthographic(false);
        lead->SetFieldOfView(55);
        runtime.Step(0.02);
        EXPECT_FALSE(camera->Orthographic());
        // Without SaveFOV the follower keeps its own 70 although the leader has moved from 40 to
        // 55.
        EXPECT_EQ(camera->FieldOfView(), c.fov ? 55.0f : 70.0f);
    }
}

TEST(CameraConstraint, WithoutACameraToFollowNothingChanges) {
    Engine::Runtime runtime;
    auto* o = runtime.CreateObject("Follower");
    auto* camera = o->AddComponent<Engine::Camera>();
    // Orthographic is set by hand and SaveFOV is on, so a constraint that wrote values without a
    // followed camera would be noticed.
    camera->SetOrthographic(true);
    o->AddComponent<CameraConstraint>()->SaveFOV = true;
    runtime.Step(0.02);
    EXPECT_TRUE(camera->Orthographic());
}

TEST(FOVPositionAdapter, SitsOnItsForwardAxisAtTheCurvesDistanceForTheLens) {
    Engine::Runtime runtime;
    auto* camObject = runtime.CreateObject("Camera");
    auto* camera = camObject->AddComponent<Engine::Camera>();
    auto* o = runtime.CreateObject("Adapted");
    o->transform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));  // forward is +x
    // The two curves are written in different forms, rows of numbers and objects with named keys,
    // and both must load.
    auto fields = Engine::Json::parse(R"({ "FOVPosCurve": [[30, 1, 0, 0], [60, 2, 0, 0]],
                                            "ORTHOPosCurve": { "keys": [ { "time": 3, "value": 5 }, { "time": 7, "value": 9 } ] } })");
    auto* adapter = o->AddComponent<FOVPositionAdapter>();
    Engine::TypeRegistry::Instance().ReadFields(*adapter, fields);
    runtime.Step(0.02);
    EXPECT_EQ(o->transform().LocalPosition(), glm::vec3(0));  // no camera yet
    adapter->Camera = camera;
    // A perspective camera is looked up by field of view, an orthographic one by size. Outside the
    // keys the end value holds: a view of 90 gives 2 as 60 does, and size 1 gives 5 as 3 does.
    struct Case {
        bool ortho;
        float fov, size, distance;
    } cases[] = {{false, 30, 5, 1}, {false, 60, 5, 2}, {false, 90, 5, 2}, {true, 60, 3, 5}, {true, 30, 7, 9}, {true, 30, 1, 5}};
    for (const auto& c : cases) {
        camera->SetOrthographic(c.ortho);
        camera->SetFieldOfView(c.fov);
        camera->SetOrthographicSize(c.size);
        runtime.Step(0.02);
        glm::vec3 p = o->transform().LocalPosition();
        EXPECT_NEAR(p.x, c.distance, 1e-4f) << c.ortho << " " << c.fov << " " << c.size;
        EXPECT_NEAR(p.y, 0.0f, 1e-5f);
        EXPECT_NEAR(p.z, 0.0f, 1e-4f);
    }
    // Between keys the curve is eased, not stepped.
    camera->SetOrthographic(false);
    // 45 lies halfway between the keys. The exact value is taken from the curve itself, and the
    // bounds 1 and 2 rule out a step.
    camera->SetFieldOfView(45);
    runtime.Step(0.02);
    EXPECT_NEAR(o->transform().LocalPosition().x, adapter->FOVPosCurve.Evaluate(45), 1e-5f);
    EXPECT_GT(o->transform().LocalPosition().x, 1.0f);
    EXPECT_LT(o->transform().LocalPosition().x, 2.0f);
}
