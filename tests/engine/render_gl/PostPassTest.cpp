// Surfaces with depth and depth-normals, replacement rendering by "RenderType", published
// textures, and a post effect drawing the outline program from such a surface.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <cmath>
#include <string>

#include "support/GLSceneTest.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraOutput.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PostEffect.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/ShaderGlobals.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"

using namespace Engine;

namespace RenderTest {
namespace {

constexpr int W = 160, H = 120;

// A square at depth z with one normal for all its corners.
std::shared_ptr<Mesh> Square(float x0, float x1, float z, glm::vec3 normal) {
    auto m = std::make_shared<Mesh>();
    m->SetVertices({{x0, -1, z}, {x1, -1, z}, {x1, 1, z}, {x0, 1, z}});
    m->SetNormals(std::vector<glm::vec3>(4, glm::normalize(normal)));
    m->SetIndices({0, 1, 2, 0, 2, 3});
    return m;
}

// The outline program over the frame, with the values a test gives it.
class TestOutline : public PostEffect {
public:
    glm::vec4 color{1, 0, 0, 1};
    void Render(PostEffectContext& context) override {
        PostEffectSheet& sheet = context.Sheet("Hidden/Vantel/Outline Post Process");
        sheet.SetFloat("_Scale", 1);
        sheet.SetColor("_Color", color);
        sheet.SetFloat("_DepthThreshold", 1.5f);
        sheet.SetFloat("_DepthNormalThreshold", 0.5f);
        sheet.SetFloat("_DepthNormalThresholdScale", 7);
        sheet.SetFloat("_NormalThreshold", 0.4f);
        sheet.SetMatrix("_ClipToView", glm::inverse(context.GetCamera().ProjectionMatrix()));
        context.BlitFullScreenTriangle(sheet, 0);
        ++runs;
    }
    int runs = 0;
};

class PostPassTest : public GLSceneTest {
protected:
    PostPassTest() : GLSceneTest(W, H) {}
    void SetUp() override {
        GLSceneTest::SetUp();
        if (Stopped()) return;
        green = Lit({0, 1, 0, 1});
    }

    std::shared_ptr<Material> Lit(const glm::vec4& color, const char* shader = "Lit/Color") {
        auto m = std::make_shared<Material>("Lit", shader);
        m->SetColor("_Color", color);
        m->SetFloat("_Ambient", 1.0f);
        return m;
    }

    void Add(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) {
        auto* o = runtime.CreateObject("Square");
        o->AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
        o->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
    }

    glm::ivec2 Pixel(const glm::vec3& world) const {
        glm::vec3 s = camera->WorldToScreenPoint(world);
        return {int(s.x), int(s.y)};
    }
    glm::u8vec4 Read(glm::ivec2 p, GLenum buffer = GL_COLOR_ATTACHMENT0) {
        glReadBuffer(buffer);
        auto c = renderer.ReadPixel(p.x, p.y, H);
        glReadBuffer(GL_COLOR_ATTACHMENT0);
        return c;
    }
    float Depth(glm::ivec2 p) {
        float d = -1;
        glReadPixels(p.x, H - 1 - p.y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &d);
        return d;
    }
    static bool Red(glm::u8vec4 c) { return c.r > 200 && c.g < 60 && c.b < 60; }
    static bool Green(glm::u8vec4 c) { return c.g > 200 && c.r < 60 && c.b < 60; }
    // Whether a pixel along the row through y, within a pixel of x, is outline red.
    bool RedNear(glm::ivec2 p) {
        for (int dx = -1; dx <= 1; ++dx)
            if (Red(Read({p.x + dx, p.y}))) return true;
        return false;
    }

    std::shared_ptr<Material> green;
};

}  // namespace

TEST_F(PostPassTest, ASurfaceWithNormalsKeepsViewNormalsAndDepthsBesideTheColour) {
    Add(Square(-1, 1, 0, {0, 0, -1}), green);
    RenderTarget surface(W, H, RenderTarget::Depth | RenderTarget::Normals);
    renderer.Render(*camera, W, H, &surface);
    ASSERT_NE(renderer.TargetDepth(surface), 0u);
    ASSERT_NE(renderer.TargetNormals(surface), 0u);
    const glm::ivec2 centre = Pixel({0, 0, 0}), outside = {5, 5};
    EXPECT_TRUE(Green(Read(centre)));
    // Facing the camera: view-space (0, 0, -1), stored as half plus half.
    // Facing the camera: the middle of the normal square; 10 of the far plane's 1000 away.
    auto n = Read(centre, GL_COLOR_ATTACHMENT1);
    EXPECT_NEAR(n.r, 128, 1);
    EXPECT_NEAR(n.g, 128, 1);
    EXPECT_NEAR((n.b * 256 + n.a) / 65535.0 * camera->FarClipPlane(), 10.0, 0.05);
    EXPECT_EQ(Read(outside, GL_COLOR_ATTACHMENT1), glm::u8vec4(128, 128, 255, 255)) << "nothing drawn: at the far plane";
    EXPECT_LT(Depth(centre), 1.0f);
    EXPECT_EQ(Depth(outside), 1.0f);

    // A plain surface has neither.
    RenderTarget plain(W, H);
    renderer.Render(*camera, W, H, &plain);
    EXPECT_EQ(renderer.TargetDepth(plain), 0u);
    EXPECT_EQ(renderer.TargetNormals(plain), 0u);
}

TEST_F(PostPassTest, AReplacementShaderDrawsOnlyTheMaterialsWhoseRenderTypeItHas) {
    Add(Square(-1, 1, 0, {0, 0, -1}), Lit({1, 0, 0, 1}));
    auto* line = runtime.CreateObject("Line")->AddComponent<LineRenderer>();
    line->SetPositions({{-3, 0.5f, -1}, {3, 0.5f, -1}});
    line->SetWidth(0.3f);
    line->SetColors({0, 0, 1, 1}, {0, 0, 1, 1});
    auto* output = camera->gameObject()->AddComponent<CameraOutput>();
    output->SetReplacementShader("Hidden/Vantel/Normals", "RenderType");
    RenderTarget surface(W, H);
    renderer.Render(*camera, W, H, &surface);
    // The opaque square in its view normal's colour instead of red; the line, transparent, not at all.
    auto c = Read(Pixel({0, -0.5f, 0}));
    EXPECT_NEAR(c.r, 128, 2);
    EXPECT_NEAR(c.g, 128, 2);
    EXPECT_LT(c.b, 3);
    auto underLine = Read(Pixel({2.5f, 0.5f, -1}));
    EXPECT_LT(underLine.b, 5) << "a transparent line has no replacement";

    // A tag the replacement does not match leaves everything out.
    output->SetReplacementShader("Hidden/Vantel/Normals", "Queue");
    renderer.Render(*camera, W, H, &surface);
    auto none = Read(Pixel({0, -0.5f, 0}));
    EXPECT_EQ(none.r + none.g + none.b, 0);

    // Off again: the material's own colour.
    output->SetReplacementShader("", "");
    renderer.Render(*camera, W, H, &surface);
    EXPECT_TRUE(Red(Read(Pixel({0, -0.5f, 0}))));
}

TEST_F(PostPassTest, ATextureUniformNoMaterialSetsReadsThePublishedSurface) {
    // A green frame drawn into a surface, published under "_MainTex".
    Add(Square(-50, 50, 5, {0, 0, -1}), green);
    RenderTarget published(W, H);
    renderer.Render(*camera, W, H, &published);
    ASSERT_TRUE(Green(Read(Pixel({0, 0, 0}))));
    runtime.DestroyImmediate(runtime.Find("Square"));

    // Sampled at the surface's middle, inside the green band.
    auto textured = Square(-1, 1, 0, {0, 0, -1});
    textured->SetUV(std::vector<glm::vec2>(4, glm::vec2(0.5f)));
    Add(textured, Lit({1, 1, 1, 1}, "Lit/Texture"));
    RenderTarget surface(W, H);
    ShaderGlobals::SetTexture("_MainTex", &published);
    renderer.Render(*camera, W, H, &surface);
    EXPECT_TRUE(Green(Read(Pixel({0, 0, 0}))));
    ShaderGlobals::ClearTexture("_MainTex", &published);
    EXPECT_EQ(ShaderGlobals::Texture("_MainTex"), nullptr);
    renderer.Render(*camera, W, H, &surface);
    auto white = Read(Pixel({0, 0, 0}));
    EXPECT_GT(white.r + white.g + white.b, 700) << "withdrawn: the plain white stands in";
}

TEST_F(PostPassTest, TheOutlinePassMarksDepthAndNormalStepsAndLeavesFlatAreasAlone) {
    // A square near the camera over a far one; beside them two halves at one depth that
    // face different ways.
    Add(Square(-3, -1, 0, {0, 0, -1}), green);
    Add(Square(-6, 6, 20, {0, 0, -1}), Lit({0, 0.5f, 0, 1}));
    Add(Square(1, 2.5f, 0, {0, 0, -1}), green);
    Add(Square(2.5f, 4, 0, {1, 0, -1}), green);
    auto* outline = camera->gameObject()->AddComponent<TestOutline>();
    RenderTarget surface(W, H, RenderTarget::Depth | RenderTarget::Normals);
    RenderTarget shown(W, H);
    renderer.Render(*camera, W, H, &surface);
    ASSERT_TRUE(renderer.PostEffects(*camera, surface, &shown, W, H));
    EXPECT_EQ(outline->runs, 1);
    renderer.BindTarget(&shown);
    EXPECT_TRUE(RedNear(Pixel({-1, 0, 0}))) << "the near square's edge over the far one";
    EXPECT_TRUE(RedNear(Pixel({2.5f, 0, 0}))) << "where the normal turns";
    EXPECT_TRUE(Green(Read(Pixel({-2, 0, 0})))) << "inside a flat face";
    EXPECT_TRUE(Green(Read(Pixel({1.75f, 0, 0}))));

    // A clear outline colour leaves the frame as drawn.
    outline->color = {1, 0, 0, 0};
    renderer.Render(*camera, W, H, &surface);
    renderer.PostEffects(*camera, surface, &shown, W, H);
    renderer.BindTarget(&shown);
    EXPECT_FALSE(RedNear(Pixel({-1, 0, 0})));

    // Switched off, there is nothing to run.
    outline->SetEnabled(false);
    EXPECT_FALSE(renderer.PostEffects(*camera, surface, &shown, W, H));
}

TEST_F(PostPassTest, TheEffectsLandInTheDestinationGivenWhateverIsBound) {
    Add(Square(-3, -1, 0, {0, 0, -1}), green);
    Add(Square(-6, 6, 20, {0, 0, -1}), Lit({0, 0.5f, 0, 1}));
    camera->gameObject()->AddComponent<TestOutline>();
    RenderTarget surface(W, H, RenderTarget::Depth | RenderTarget::Normals);
    RenderTarget shown(W, H), other(W, H);
    renderer.Render(*camera, W, H, &other);
    renderer.Render(*camera, W, H, &surface);
    // Another surface bound by the caller stays as it was.
    renderer.BindTarget(&other);
    ASSERT_TRUE(renderer.PostEffects(*camera, surface, &shown, W, H));
    renderer.BindTarget(&shown);
    EXPECT_TRUE(RedNear(Pixel({-1, 0, 0})));
    renderer.BindTarget(&other);
    EXPECT_FALSE(RedNear(Pixel({-1, 0, 0})));
    EXPECT_TRUE(Green(Read(Pixel({-2, 0, 0}))));
}

}  // namespace RenderTest
