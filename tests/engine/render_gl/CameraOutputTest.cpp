// Render layers and camera outputs: a camera draws only the layers of its culling mask,
// and one with a target size draws into its own surface.
#include <gtest/gtest.h>

#include "support/GLTestContext.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraOutput.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderLayer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"

using namespace Engine;

namespace RenderTest {
namespace {

constexpr int W = 64, H = 64;

// A 2 x 2 square in the z = 0 plane. Its normals point along -z, towards cameras that stand at z =
// -5 and look along +z.
std::shared_ptr<Mesh> Square() {
    auto m = std::make_shared<Mesh>();
    m->SetVertices({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}});
    m->SetNormals(std::vector<glm::vec3>(4, glm::vec3(0, 0, -1)));
    m->SetIndices({0, 1, 2, 0, 2, 3});
    return m;
}

class CameraOutputTest : public ::testing::Test {
protected:
    // The context is checked first because both renderers need it to initialise. A skip or failed
    // assertion here keeps the test body from running.
    void SetUp() override {
        if (!gl.Ok()) GTEST_SKIP() << "no OpenGL context: " << gl.error;
        ASSERT_TRUE(main.Initialize());
        ASSERT_TRUE(portrait.Initialize());
    }
    Camera* AddCamera(const char* name, const glm::vec3& at) {
        auto* o = runtime.CreateObject(name);
        o->transform().SetPosition(at);
        auto* c = o->AddComponent<Camera>();
        // Clearing to transparent black means that any colour read back comes from a square and
        // not from the background.
        c->SetBackgroundColor({0, 0, 0, 0});
        return c;
    }
    GameObject* AddSquare(const glm::vec3& at, const glm::vec4& color) {
        auto* o = runtime.CreateObject("Square");
        o->transform().SetPosition(at);
        o->AddComponent<MeshFilter>()->SetSharedMesh(Square());
        auto m = std::make_shared<Material>("Plain", "Lit/Color");
        m->SetColor("_Color", color);
        // Full ambient lets the square show its plain colour without a light, which the thresholds
        // near 255 rely on.
        m->SetFloat("_Ambient", 1.0f);
        o->AddComponent<MeshRenderer>()->SetSharedMaterial(m);
        return o;
    }
    // Binds the target before reading, so that the pixel comes from it and not from whatever was
    // bound last. Pass the renderer that drew the target.
    glm::u8vec4 Middle(GLRenderer& r, RenderTarget* target) {
        r.BindTarget(target);
        return r.ReadPixel(W / 2, H / 2, H);
    }

    // Members are destroyed in reverse order, so declaring the context first keeps it alive until
    // the runtime and both renderers are gone.
    GLTestContext gl{W, H};
    Runtime runtime;
    GLRenderer main, portrait;
};

}  // namespace

TEST_F(CameraOutputTest, EachCameraDrawsOnlyTheLayersOfItsMaskAndTheSurfaceCameraIntoItsTarget) {
    Camera* world = AddCamera("World", {0, 0, -5});
    // All layers except 5, the one the portrait camera draws.
    world->gameObject()->AddComponent<CameraOutput>()->SetCullingMask(CameraOutput::Everything & ~(1u << 5));
    // Standing 100 units lower, this camera has only its own blue square in front of it, and the
    // world camera does not see that square.
    Camera* ball = AddCamera("Portrait", {0, -100, -5});
    ball->SetMain(false);
    auto* output = ball->gameObject()->AddComponent<CameraOutput>();
    output->SetCullingMask(1u << 5);
    output->SetTargetSize({W, H});
    ASSERT_NE(output->Target(), nullptr);
    AddSquare({0, 0, 0}, {1, 0, 0, 1});
    // One square on the portrait layer in front of each camera.
    auto* near = AddSquare({0, 0, -2}, {0, 1, 0, 1});
    auto* mine = AddSquare({0, -100, 0}, {0, 0, 1, 1});
    // The green square stands between the world camera and the red one. If the mask were ignored,
    // it would cover the red in the middle pixel.
    RenderLayer::SetRecursively(*near, 5);
    RenderLayer::SetRecursively(*mine, 5);

    // An offscreen target takes the place of the window, so the result can be read back.
    RenderTarget screen{W, H};
    main.Render(*world, W, H, &screen);
    auto seen = Middle(main, &screen);
    EXPECT_GT(seen.r, 250);  // the green square on layer 5 is left out
    EXPECT_LT(seen.g, 5);
    portrait.Render(*ball, W, H, output->Target());
    // Zero is never a valid OpenGL texture name, so a nonzero one shows that the renderer made a
    // texture for this target.
    EXPECT_NE(portrait.TargetTexture(*output->Target()), 0u);
    auto drawn = Middle(portrait, output->Target());
    EXPECT_GT(drawn.b, 250);
    // The byte channels are added as int, so the sum cannot wrap round and pass by accident.
    EXPECT_LT(drawn.r + drawn.g, 5);
    // Back on the default layer, the main camera shows it again.
    near->GetComponent<RenderLayer>()->SetLayer(0);
    // Nothing but the layer changed, so the renderer must read layers afresh for each render.
    // Layer 0 is in this camera's mask, and the nearer green square now hides the red one.
    main.Render(*world, W, H, &screen);
    EXPECT_GT(Middle(main, &screen).g, 250);
    // The surface sprite stands for the target in images.
    auto sprite = output->SurfaceSprite();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->Size(), glm::vec2(W, H));
    // While the size stays the same, repeated calls return the same sprite, so images can hold on
    // to it.
    EXPECT_EQ(output->SurfaceSprite(), sprite);
}

}  // namespace RenderTest
