// The scene's small behaviours, stepped on fixed frame times.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>

#include "engine/assets/Assets.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "presentation/Decorations/SceneDecorations.h"
#include "support/TempDir.h"

namespace {

// Drives each behaviour with chosen time steps and compares the resulting transforms with values
// worked out by hand. Turn, Step and Update are called directly where a test needs exact control
// of time, and the spawner alone goes through a runtime step because it makes its copies at that
// point. The spawner test also swaps the global asset root and has to put it back for the tests
// that follow.
float AngleAbout(const glm::quat& q, const glm::vec3& axis) {
    // The rotation's angle, signed by its axis against the given one.
    float angle = glm::degrees(glm::angle(q));
    // The angle from glm carries no direction, so the axis supplies it: 5 degrees about -y,
    // measured against +y, gives -5.
    return glm::dot(glm::axis(q), axis) < 0 ? -angle : angle;
}

TEST(AutoRotateTest, OnlyTheSwitchedOnAxisTurnsAtItsSpeed) {
    Engine::Runtime rt;
    auto* spin = rt.CreateObject("Spin")->AddComponent<AutoRotate>();
    spin->RotateOnX = spin->RotateOnZ = false;
    // Fifty steps of 0.02 make one second, so a speed of 5 gives 5 degrees. Many small steps also
    // show that the turns add up.
    for (int i = 0; i < 50; ++i) spin->Turn(0.02f);
    const glm::quat r = spin->transform().LocalRotation();
    EXPECT_NEAR(AngleAbout(r, {0, 1, 0}), 5.0f, 1e-3f);
    // The vertical axis stays put; only the others move.
    EXPECT_NEAR(glm::distance(r * glm::vec3(0, 1, 0), glm::vec3(0, 1, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::dot(r * glm::vec3(1, 0, 0), glm::vec3(1, 0, 0)), std::cos(glm::radians(5.0f)), 1e-5f);
}

TEST(AutoRotateTest, DefaultsTurnAllThreeAxesAtFiveDegreesASecond) {
    Engine::Runtime rt;
    auto* spin = rt.CreateObject("Spin")->AddComponent<AutoRotate>();
    EXPECT_EQ(spin->Speed, 5.0f);
    EXPECT_TRUE(spin->RotateOnX && spin->RotateOnY && spin->RotateOnZ);
    spin->Turn(1.0f);
    const glm::vec3 euler = glm::degrees(glm::eulerAngles(spin->transform().LocalRotation()));
    // The bound is 4 and not 5 because turns about three axes combine, and the Euler angles read
    // back are not exactly the ones applied.
    for (int i = 0; i < 3; ++i) EXPECT_GT(std::abs(euler[i]), 4.0f) << i;
    // With no axis switched on nothing turns.
    auto* still = rt.CreateObject("Still")->AddComponent<AutoRotate>();
    still->RotateOnX = still->RotateOnY = still->RotateOnZ = false;
    still->Turn(1.0f);
    EXPECT_EQ(still->transform().LocalRotation(), glm::quat(1, 0, 0, 0));
}

TEST(BallSprayTest, TheFirstChildHopsOncePerPiSeconds) {
    Engine::Runtime rt;
    auto* ball = rt.CreateObject("Ball");
    auto* child = rt.CreateObject("Body", ball);
    auto* spray = ball->AddComponent<BallSprayVisual>();
    spray->SetBall(ball);
    // The height is the sine of the phase, so half of pi puts the child at its top, 1.
    spray->Step(std::numbers::pi_v<float> / 2.0f);
    EXPECT_NEAR(child->transform().LocalPosition().y, 1.0f, 1e-5f);
    spray->Step(std::numbers::pi_v<float> / 2.0f - 0.01f);
    EXPECT_NEAR(child->transform().LocalPosition().y, std::sin(std::numbers::pi_v<float> - 0.01f), 1e-4f);
    // Past pi the phase wraps to 0: the ball is down again.
    spray->Step(0.02f);
    // The phase would be pi + 0.01 here. It restarts at exactly 0 and the excess 0.01 is dropped,
    // not carried into the next hop.
    EXPECT_EQ(spray->Phase(), 0.0f);
    EXPECT_NEAR(child->transform().LocalPosition().y, 0.0f, 1e-6f);
}

TEST(SkyboxTest, TheSkyTakesTheCamerasWorldRotation) {
    Engine::Runtime rt;
    auto* rig = rt.CreateObject("Rig");
    rig->transform().SetRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0)));
    auto* camera = rt.CreateObject("Camera", rig)->AddComponent<Engine::Camera>();
    camera->transform().SetLocalRotation(glm::angleAxis(glm::radians(20.0f), glm::vec3(1, 0, 0)));
    auto* holder = rt.CreateObject("Holder");
    // The sky's parent is turned as well, to show that the camera's world rotation is written to
    // the sky's local rotation without undoing the parent's.
    holder->transform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    auto* sky = rt.CreateObject("Sky", holder);
    auto* skybox = rt.CreateObject("Skybox")->AddComponent<SkyboxforCamera>();
    skybox->Set(sky, camera);
    skybox->Update();
    const glm::quat expected = camera->transform().Rotation();
    EXPECT_NEAR(std::abs(glm::dot(sky->transform().LocalRotation(), expected)), 1.0f, 1e-5f);
}

TEST(PetSpawnTestTest, CopiesStandOnAGridCentredOnTheObject) {
    TestSupport::TempDir root("pet-grid");
    // The component serves as a marker by which the copies are found later. The scale of 2 differs
    // from the 1 expected on each copy, so an untouched template scale would be noticed.
    std::ofstream(root.Path() / "Pet.json") << R"({ "name": "Pet", "transform": { "scale": 2 }, "components": [ { "$type": "BannerCanvasOffset" } ] })";
    const auto previous = Engine::Assets::Root();
    Engine::Assets::SetRoot(root.Path());
    // Cached templates could come from the previous root, so the cache is emptied whenever the
    // root changes, here and at the end.
    Engine::Template::ClearCache();
    {
        // The runtime lives in an inner block so that it is gone before the root is restored.
        Engine::Runtime rt;
        auto* spawner = rt.CreateObject("Spawner");
        spawner->transform().SetPosition({10, 0, 0});
        spawner->AddComponent<PetSpawnTest>()->Set(std::vector<Engine::TemplateRef>(5, Engine::TemplateRef{"Pet"}), 3, 0.5f);
        rt.Step(0.02f);
        std::vector<glm::vec3> places;
        for (auto* marker : rt.FindObjectsOfType<BannerCanvasOffset>()) {
            places.push_back(marker->transform().Position());
            EXPECT_EQ(marker->transform().LocalScale(), glm::vec3(1.0f));
        }
        // Sorted from the top row down and left to right, so the check does not depend on the
        // order in which objects are found.
        std::sort(places.begin(), places.end(), [](const glm::vec3& a, const glm::vec3& b) {
            return a.y != b.y ? a.y > b.y : a.x < b.x;
        });
        // Five copies in three columns make two rows. Around the spawner at x = 10 the columns
        // fall on 9, 10 and 11, and the rows on 0.5 and -0.5. The short last row starts at the
        // left and is not centred.
        const std::vector<glm::vec3> expected = {{9, 0.5f, 0}, {10, 0.5f, 0}, {11, 0.5f, 0}, {9, -0.5f, 0}, {10, -0.5f, 0}};
        ASSERT_EQ(places.size(), expected.size());
        for (size_t i = 0; i < places.size(); ++i) EXPECT_NEAR(glm::distance(places[i], expected[i]), 0.0f, 1e-5f) << i;
    }
    Engine::Assets::SetRoot(previous);
    Engine::Template::ClearCache();
}

}  // namespace
