// The decorations and pools the game scene carries, running in the shipped scene.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "presentation/Decorations/SceneDecorations.h"
#include "presentation/Decorations/ScenePools.h"
#include "../../support/GameSceneSession.h"  // links every layer the scene names
#include "support/TempDir.h"

namespace {

TEST(GameSceneDecorationsTest, ThePortraitTurnsAboutYTheSkyFollowsTheCameraAndThePoolsAreThere) {
    TestSupport::TempDir data("scene-decorations");
    TestSupport::GameSceneSession game(data.Path());
    ASSERT_TRUE(game.loaded);
    Engine::Runtime& rt = game.runtime;

    auto spins = rt.FindObjectsOfType<AutoRotate>();
    ASSERT_EQ(spins.size(), 1u);
    AutoRotate* spin = spins[0];
    EXPECT_EQ(spin->gameObject()->Name(), "BallPlace");
    const glm::quat before = spin->transform().LocalRotation();
    game.Frames(60);
    const glm::quat turn = glm::inverse(before) * spin->transform().LocalRotation();
    EXPECT_NEAR(glm::degrees(glm::angle(turn)), 5.0f, 0.01f);
    EXPECT_NEAR(std::abs(glm::dot(glm::axis(turn), glm::vec3(0, 1, 0))), 1.0f, 1e-4f);

    auto skies = rt.FindObjectsOfType<SkyboxforCamera>();
    ASSERT_EQ(skies.size(), 1u);
    Engine::Camera* camera = Engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    const glm::quat sky = skies[0]->transform().LocalRotation();
    EXPECT_NEAR(std::abs(glm::dot(sky, camera->transform().Rotation())), 1.0f, 1e-5f);

    ASSERT_NE(DestroyMeshPool::Instance(), nullptr);
    ASSERT_NE(TreePool::Instance(), nullptr);
    EXPECT_EQ(DestroyMeshPool::Instance()->gameObject()->Parent()->Name(), "Planet");
    EXPECT_EQ(rt.FindObjectsOfType<BannerCanvasOffset>().size(), 1u);
}

}  // namespace
