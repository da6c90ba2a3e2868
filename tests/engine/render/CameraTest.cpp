/*
 * Checks how the camera converts between screen pixels and world points. The parameterised tests
 * share a fixture that builds a fresh runtime and camera for each pose, perspective or
 * orthographic, on a 540 x 960 surface. Screen points hold pixels in x and y, with y running down
 * from the top, and the depth along the camera's forward axis in z. The last test works from a
 * default pose, where the expected world extents can be computed by hand.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/render/Camera.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"

using namespace Engine;

namespace {

struct Pose {
    glm::vec3 position;
    glm::vec3 euler;
    bool ortho;
};

class CameraMathTest : public ::testing::TestWithParam<Pose> {
protected:
    void SetUp() override {
        auto* o = runtime.CreateObject("Camera");
        o->transform().SetPosition(GetParam().position);
        o->transform().SetLocalEulerAngles(GetParam().euler);
        camera = o->AddComponent<Camera>();
        camera->SetOrthographic(GetParam().ortho);
        camera->SetPixelSize({540, 960});
    }
    Runtime runtime;
    Camera* camera = nullptr;
};

TEST_P(CameraMathTest, ScreenAndWorldPointsRoundTrip) {
    // The centre, two opposite corners and an off-centre pixel, each at another depth, so an error
    // that cancels out at the centre still shows.
    for (glm::vec3 s : {glm::vec3(270, 480, 12), glm::vec3(0, 0, 3), glm::vec3(540, 960, 40), glm::vec3(100, 800, 7.5f)}) {
        glm::vec3 w = camera->ScreenToWorldPoint(s);
        glm::vec3 back = camera->WorldToScreenPoint(w);
        EXPECT_NEAR(back.x, s.x, 1e-2f);
        EXPECT_NEAR(back.y, s.y, 1e-2f);
        EXPECT_NEAR(back.z, s.z, 1e-3f);
    }
}

TEST_P(CameraMathTest, TheRayThroughAPixelPassesThePointsShownThere) {
    glm::vec3 w = camera->ScreenToWorldPoint({120, 300, 20});
    Ray ray = camera->ScreenPointToRay({120, 300});
    // The distance is taken from the ray's own origin, not the camera position, so the check does
    // not depend on where an orthographic ray starts.
    glm::vec3 d = w - ray.origin;
    float along = glm::dot(d, ray.direction);
    EXPECT_GT(along, 0.0f);
    // Taking away the part of d along the ray leaves its sideways offset. This holds only for a
    // unit direction, which the next line checks.
    EXPECT_LT(glm::length(d - along * ray.direction), 1e-3f);
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
}

TEST_P(CameraMathTest, ScreenCentreIsStraightAheadAndTheWorldIsNotMirrored) {
    const auto& t = camera->transform();
    glm::vec3 ahead = t.Position() + t.Forward() * 10.0f;
    glm::vec3 s = camera->WorldToScreenPoint(ahead);
    EXPECT_NEAR(s.x, 270, 1e-2f);
    EXPECT_NEAR(s.y, 480, 1e-2f);
    EXPECT_NEAR(s.z, 10, 1e-4f);
    // Right-handed: looking along Forward() with Up() up, Forward() x Up() is to the right.
    EXPECT_GT(camera->WorldToScreenPoint(ahead + glm::cross(t.Forward(), t.Up())).x, 270);
    // With forward +z and up +y, Forward() x Up() is -x, so Right() (+x) lands left of the centre.
    EXPECT_LT(camera->WorldToScreenPoint(ahead + t.Right()).x, 270);
    EXPECT_LT(camera->WorldToScreenPoint(ahead + t.Up()).y, 480);  // up on screen is y down
}

INSTANTIATE_TEST_SUITE_P(Poses, CameraMathTest,
                         ::testing::Values(Pose{{0, 0, -15}, {0, 0, 0}, false}, Pose{{3, 7, -2}, {30, 120, 0}, false},
                                           Pose{{0, 0, -15}, {0, 0, 0}, true}, Pose{{-4, 2, 9}, {-45, 200, 10}, true}));

TEST(CameraProjection, FieldOfViewAndOrthographicSizeSpanTheScreenHeight) {
    Runtime runtime;
    auto* camera = runtime.CreateObject("Camera")->AddComponent<Camera>();
    camera->SetPixelSize({540, 960});
    camera->SetFieldOfView(90);
    // At depth 10 a 90 degree view is 20 units high.
    EXPECT_NEAR(camera->ScreenToWorldPoint({270, 0, 10}).y, 10.0f, 1e-3f);
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(4);
    EXPECT_NEAR(camera->ScreenToWorldPoint({270, 0, 10}).y, 4.0f, 1e-4f);
    // The orthographic size is half the height, so half the width is 4 * 540 / 960 = 2.25 units.
    EXPECT_NEAR(camera->ScreenToWorldPoint({540, 480, 10}).x, -4.0f * 540 / 960, 1e-4f);  // screen right is -x
}

}  // namespace
