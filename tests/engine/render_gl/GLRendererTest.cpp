#include <gtest/gtest.h>

#include <epoxy/gl.h>
#include <glm/gtc/quaternion.hpp>

#include "support/GLSceneTest.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/render/gl/GLShaders.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"

using namespace Engine;

namespace RenderTest {
namespace {

constexpr int W = 160, H = 120;

// A square facing the camera, with one owner column in uv2.
std::shared_ptr<Mesh> Quad(float x, float size, float ownerU) {
    auto m = std::make_shared<Mesh>();
    m->SetVertices({{x - size, -size, 0}, {x + size, -size, 0}, {x + size, size, 0}, {x - size, size, 0}});
    m->SetNormals(std::vector<glm::vec3>(4, glm::vec3(0, 0, -1)));
    m->SetUV2(std::vector<glm::vec2>(4, glm::vec2(ownerU, 0)));
    m->SetIndices({0, 1, 2, 0, 2, 3});
    return m;
}

class GLRendererTest : public GLSceneTest {
protected:
    GLRendererTest() : GLSceneTest(W, H) {}
    void SetUp() override {
        GLSceneTest::SetUp();
        if (Stopped()) return;
        palette = std::make_shared<Texture2D>(4, 1);
        const glm::vec4 colors[4] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}};
        for (int i = 0; i < 4; ++i) palette->SetPixel(i, 0, colors[i]);
        palette->SetFilter(FilterMode::Point);
        // A region fill as the planet authors it: before other opaque materials, with rims,
        // its far side left out.
        border = std::make_shared<Material>("Border", "Planet/Border");
        border->SetRenderQueue(Material::GeometryQueue - 50);
        border->SetRimShader("Planet/BorderLine");
        border->SetCullFarSide(true);
        border->SetTexture("_CountryColor", palette);
        border->SetFloat("_LineWidth", 0.0f);
    }

    MeshRenderer* AddRegion(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) {
        auto* o = runtime.CreateObject("Region");
        o->AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
        auto* r = o->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(std::move(material));
        return r;
    }

    // The sky in one colour, without stars, on a sphere of radius 5 round the camera.
    MeshRenderer* AddSky(const glm::vec4& color) {
        auto sky = std::make_shared<Material>("Sky", "Sky/Space");
        sky->SetRenderQueue(Material::BackgroundQueue);
        sky->SetDepthWrite(false);
        sky->SetColor("_TopColor", color);
        sky->SetColor("_BottomColor", color);
        sky->SetFloat("_Stars", 0.0f);
        auto* s = AddRegion(Mesh::Sphere(), sky);
        s->transform().SetPosition(camera->transform().Position());
        s->transform().SetLocalScale(glm::vec3(10));
        return s;
    }

    glm::u8vec4 At(const glm::vec3& world) {
        glm::vec3 s = camera->WorldToScreenPoint(world);
        return renderer.ReadPixel(int(s.x), int(s.y), H);
    }

    // Three regions of one material owned by palette columns 0, 2 and 1; returns the right one.
    MeshRenderer* AddThreeRegions() {
        AddRegion(Quad(-2, 1, 0.0f / 4), border);
        auto* right = AddRegion(Quad(2, 1, 2.0f / 4), border);
        AddRegion(Quad(0, 0.5f, 1.0f / 4), border);
        return right;
    }
    void ExpectThreeRegionsInTheirOwnersColours() {
        auto red = At({-2, 0, 0}), blue = At({2, 0, 0}), green = At({0, 0, 0});
        EXPECT_GT(red.r, 250);
        EXPECT_LT(red.g + red.b, 5);
        EXPECT_GT(blue.b, 250);
        EXPECT_GT(green.g, 250);
    }

    SpriteRenderer* AddSprite(const glm::vec3& at, SpritePtr sprite, const glm::vec4& color = glm::vec4(1)) {
        auto* o = runtime.CreateObject("Sprite");
        o->transform().SetPosition(at);
        auto* s = o->AddComponent<SpriteRenderer>();
        s->SetSprite(std::move(sprite));
        s->SetColor(color);
        s->SetPixelsPerUnit(1);
        return s;
    }

    std::shared_ptr<Texture2D> palette;
    std::shared_ptr<Material> border;
    RenderTarget target{W, H};
};

// A texture of solid columns, one sprite over all of it.
SpritePtr ColumnSprite(const std::vector<glm::u8vec4>& columns, int height = 2) {
    std::vector<unsigned char> px;
    for (int y = 0; y < height; ++y)
        for (const auto& c : columns) px.insert(px.end(), {c.r, c.g, c.b, c.a});
    return Sprite::FromTexture("columns", std::make_shared<SpriteTexture>(int(columns.size()), height, std::move(px)));
}

}  // namespace

TEST(GLShadersTest, EveryBuiltInShaderCompilesAsCoreAndAsES) {
    GLTestContext gl(16, 16);
    if (!gl.Ok()) GTEST_SKIP() << "no OpenGL context: " << gl.error;
    bool es = epoxy_has_gl_extension("GL_ARB_ES3_compatibility");
    for (const auto& s : GLShaders::BuiltIn()) {
        EXPECT_EQ(GLRenderer::CompileCheck(s.name, false), "") << s.name << " as GLSL 3.30 core";
        if (es) {
            EXPECT_EQ(GLRenderer::CompileCheck(s.name, true), "") << s.name << " as GLSL ES 3.00";
        }
    }
    if (!es) GTEST_SKIP() << "this context takes no GLSL ES 3.00; only the core build was checked";
}

TEST_F(GLRendererTest, RegionsSharingAMaterialDrawInOneCallWithTheirOwnersColours) {
    const auto& b = AddThreeRegions()->GetComponent<MeshFilter>()->SharedMesh();
    renderer.Render(*camera, W, H, &target);
    EXPECT_EQ(renderer.Stats().drawCalls, 2);  // the batch and its rims
    EXPECT_EQ(renderer.Stats().batchedRenderers, 3);
    ExpectThreeRegionsInTheirOwnersColours();
    // A new owner index in one region's uv2 recolours just that region.
    b->SetUV2(std::vector<glm::vec2>(4, glm::vec2(3.0f / 4, 0)));
    renderer.Render(*camera, W, H, &target);
    auto yellow = At({2, 0, 0});
    EXPECT_GT(yellow.r, 250);
    EXPECT_GT(yellow.g, 250);
    EXPECT_LT(yellow.b, 5);
    EXPECT_EQ(renderer.Stats().uploads, 1);
}

TEST_F(GLRendererTest, WithoutMultiDrawABatchDrawsTheSameRangeByRange) {
    renderer.SetMultiDraw(false);
    AddThreeRegions();
    renderer.Render(*camera, W, H, &target);
    EXPECT_GE(renderer.Stats().drawCalls, 2);
    ExpectThreeRegionsInTheirOwnersColours();
}

TEST_F(GLRendererTest, RuntimeTextureWritesReachTheScreen) {
    AddRegion(Quad(0, 2, 1.0f / 4), border);
    renderer.Render(*camera, W, H, &target);
    EXPECT_GT(At({0, 0, 0}).g, 250);
    palette->SetPixel(1, 0, {1, 0, 1, 1});
    palette->Apply();
    renderer.Render(*camera, W, H, &target);
    auto c = At({0, 0, 0});
    EXPECT_GT(c.r, 250);
    EXPECT_LT(c.g, 5);
    EXPECT_GT(c.b, 250);
}

TEST_F(GLRendererTest, PropertyBlocksDrawOnTheirOwnAndOverrideTheMaterial) {
    auto lit = std::make_shared<Material>("Plain", "Lit/Color");
    lit->SetColor("_Color", {0, 0, 1, 1});
    lit->SetFloat("_Ambient", 1.0f);
    AddRegion(Quad(-2, 1, 0), lit);
    auto* r = AddRegion(Quad(2, 1, 0), lit);
    MaterialPropertyBlock block;
    block.SetColor("_Color", {1, 0, 0, 1});
    r->SetPropertyBlock(block);
    renderer.Render(*camera, W, H, &target);
    EXPECT_EQ(renderer.Stats().drawCalls, 2);
    EXPECT_GT(At({-2, 0, 0}).b, 250);
    EXPECT_GT(At({2, 0, 0}).r, 250);
    EXPECT_LT(At({2, 0, 0}).b, 5);
}

TEST_F(GLRendererTest, OrthographicCameraAndLineRenderer) {
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(3);
    auto* o = runtime.CreateObject("Line");
    auto* line = o->AddComponent<LineRenderer>();
    line->SetPositions({{-2, 0, 0}, {2, 0, 0}});
    line->SetWidth(0.5f);
    line->SetColors({1, 1, 1, 1}, {1, 1, 1, 1});
    renderer.Render(*camera, W, H, &target);
    EXPECT_GT(At({0, 0, 0}).r, 250);
    EXPECT_GT(At({0, 0.2f, 0}).r, 250);   // inside the half width
    EXPECT_LT(At({0, 0.6f, 0}).r, 5);     // outside it
    EXPECT_LT(At({2.5f, 0, 0}).r, 5);     // past the end
}

// A right-angled bend: square ends leave the outer corner open, corner vertices round it.
TEST_F(GLRendererTest, CornerVerticesCloseTheOuterSideOfABend) {
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(3);
    auto* line = runtime.CreateObject("Line")->AddComponent<LineRenderer>();
    line->SetPositions({{-2, 0, 0}, {0, 0, 0}, {0, 2, 0}});
    line->SetWidth(1.0f);
    line->SetColors({1, 1, 1, 1}, {1, 1, 1, 1});
    renderer.Render(*camera, W, H, &target);
    EXPECT_LT(At({0.3f, -0.3f, 0}).r, 5);
    line->SetNumCornerVertices(4);
    renderer.Render(*camera, W, H, &target);
    EXPECT_GT(At({0.3f, -0.3f, 0}).r, 250);
    EXPECT_LT(At({0.5f, -0.5f, 0}).r, 5);  // rounded, not squared off
    // A wider line rounds the bend with the bars already sent, grown to the new width.
    line->SetWidth(2.0f);
    renderer.Render(*camera, W, H, &target);
    EXPECT_EQ(renderer.Stats().uploads, 0);
    EXPECT_GT(At({0.6f, -0.6f, 0}).r, 250);
    EXPECT_LT(At({0.8f, -0.8f, 0}).r, 5);
}

// A line is sent once, in its own space, and drawn from the GPU until its points or
// colours change: moving or widening it sends nothing.
TEST_F(GLRendererTest, ALineIsSentAgainOnlyWhenItsPointsOrColoursChange) {
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(3);
    auto* o = runtime.CreateObject("Line");
    auto* line = o->AddComponent<LineRenderer>();
    line->SetUseWorldSpace(false);
    line->SetPositions({{-2, 0, 0}, {2, 0, 0}});
    line->SetWidth(0.5f);
    line->SetColors({1, 1, 1, 1}, {1, 1, 1, 1});
    renderer.Render(*camera, W, H, &target);
    EXPECT_EQ(renderer.Stats().uploads, 1);
    // The same values set again are no change.
    line->SetWidth(0.5f);
    line->SetPositions({{-2, 0, 0}, {2, 0, 0}});
    renderer.Render(*camera, W, H, &target);
    EXPECT_EQ(renderer.Stats().uploads, 0);
    EXPECT_GT(At({0, 0, 0}).r, 250);
    o->transform().SetPosition({0, 1.5f, 0});
    line->SetWidth(1.0f);
    renderer.Render(*camera, W, H, &target);
    EXPECT_EQ(renderer.Stats().uploads, 0);
    EXPECT_LT(At({0, 0, 0}).r, 5);
    EXPECT_GT(At({0, 1.5f, 0}).r, 250);
    EXPECT_GT(At({0, 1.9f, 0}).r, 250);  // inside the new half width
    line->SetColors({0, 1, 0, 1}, {0, 1, 0, 1});
    renderer.Render(*camera, W, H, &target);
    EXPECT_EQ(renderer.Stats().uploads, 1);
    EXPECT_GT(At({0, 1.5f, 0}).g, 250);
    EXPECT_LT(At({0, 1.5f, 0}).r, 5);
    line->SetPosition(1, {-1, 0, 0});
    renderer.Render(*camera, W, H, &target);
    EXPECT_EQ(renderer.Stats().uploads, 1);
    EXPECT_LT(At({1, 1.5f, 0}).g, 5);
    // A line that is gone leaves nothing drawn behind it.
    runtime.DestroyImmediate(o);
    renderer.Render(*camera, W, H, &target);
    EXPECT_LT(At({-1.5f, 1.5f, 0}).g, 5);
}

TEST_F(GLRendererTest, AHigherSortingOrderDrawsOverALowerOne) {
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(3);
    auto* red = runtime.CreateObject("Red")->AddComponent<LineRenderer>();
    red->SetPositions({{-2, 0, 0}, {2, 0, 0}});
    red->SetWidth(0.5f);
    red->SetColors({1, 0, 0, 1}, {1, 0, 0, 1});
    auto* green = runtime.CreateObject("Green")->AddComponent<LineRenderer>();
    green->SetPositions({{0, -2, 0}, {0, 2, 0}});
    green->SetWidth(0.5f);
    green->SetColors({0, 1, 0, 1}, {0, 1, 0, 1});
    for (int redOrder : {1, -1}) {
        red->SetSortingOrder(redOrder);
        renderer.Render(*camera, W, H, &target);
        auto c = At({0, 0, 0});
        if (redOrder > 0) {
            EXPECT_GT(c.r, 250);
            EXPECT_LT(c.g, 5);
        } else {
            EXPECT_GT(c.g, 250);
            EXPECT_LT(c.r, 5);
        }
    }
}

TEST(LineDrawOrder, SortsBySortingOrderKeepingTiesInListOrder) {
    Runtime rt;
    std::vector<LineRenderer*> lines;
    for (int order : {2, 0, 1, 0}) {
        auto* l = rt.CreateObject("L")->AddComponent<LineRenderer>();
        l->SetSortingOrder(order);
        lines.push_back(l);
    }
    EXPECT_EQ(LineRenderer::DrawOrder(lines), (std::vector<LineRenderer*>{lines[1], lines[3], lines[2], lines[0]}));
}

TEST_F(GLRendererTest, FullScreenPassCopiesATarget) {
    auto lit = std::make_shared<Material>("Plain", "Lit/Color");
    lit->SetColor("_Color", {0, 1, 0, 1});
    lit->SetFloat("_Ambient", 1.0f);
    AddRegion(Quad(0, 20, 0), lit);
    renderer.Render(*camera, W, H, &target);
    RenderTarget copy(W, H);
    renderer.BindTarget(&copy);
    glViewport(0, 0, W, H);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    renderer.FullScreenPass(target, {1, 0.5f, 1, 1});
    auto c = renderer.ReadPixel(W / 2, H / 2, H);
    EXPECT_NEAR(c.g, 128, 2);
    EXPECT_LT(c.r + c.b, 5);
}


namespace RenderTest {

TEST_F(GLRendererTest, ASpriteLandsOnItsScreenPointAndItsClearTexelsLeaveTheBackground) {
    camera->SetBackgroundColor({0, 0, 1, 1});
    // Left half opaque red, right half green with alpha 0.
    auto* s = AddSprite({1.5f, 0.5f, 0}, ColumnSprite({{255, 0, 0, 255}, {255, 0, 0, 255}, {0, 255, 0, 0}, {0, 255, 0, 0}}));
    s->SetPixelsPerUnit(2);  // 2 x 1 world units
    renderer.Render(*camera, W, H, &target);
    EXPECT_EQ(renderer.Stats().drawCalls, 1);
    auto q = s->WorldQuad(camera);
    glm::vec3 redMiddle = (q.corners[0] + q.corners[3]) * 0.5f * 0.5f + (q.corners[0] + q.corners[2]) * 0.5f * 0.5f;
    glm::vec3 clearMiddle = (q.corners[1] + q.corners[2]) * 0.5f * 0.5f + (q.corners[0] + q.corners[2]) * 0.5f * 0.5f;
    auto red = At(redMiddle), clear = At(clearMiddle);
    EXPECT_GT(red.r, 250) << int(red.r) << "," << int(red.g) << "," << int(red.b);
    EXPECT_LT(red.g + red.b, 5);
    EXPECT_LT(clear.r + clear.g, 5);
    EXPECT_GT(clear.b, 250);
    // The red half is on the screen's left, the sprite reads unmirrored.
    EXPECT_LT(camera->WorldToScreenPoint(redMiddle).x, camera->WorldToScreenPoint(clearMiddle).x);
    EXPECT_GT(At({5, 3, 0}).b, 250);  // outside the quad
    s->SetEnabled(false);
    renderer.Render(*camera, W, H, &target);
    EXPECT_EQ(renderer.Stats().drawCalls, 0);
    EXPECT_GT(At(redMiddle).b, 250);
}

TEST_F(GLRendererTest, SpritesOnOneTextureShareADrawAndOpaqueGeometryHidesThoseBehindIt) {
    auto white = ColumnSprite({{255, 255, 255, 255}});
    AddSprite({-2, 0, 0}, white, {1, 1, 0, 1});
    AddSprite({2, 0, 0}, white, {0, 1, 1, 1});
    AddSprite({0, 2, 0}, ColumnSprite({{255, 0, 255, 255}}));
    renderer.Render(*camera, W, H, &target);
    EXPECT_EQ(renderer.Stats().drawCalls, 2);
    auto yellow = At({-2, 0, 0});
    EXPECT_GT(yellow.r + yellow.g, 500);
    EXPECT_LT(yellow.b, 5);
    EXPECT_GT(At({0, 2, 0}).b, 250);
    // An opaque quad in front of the right sprite hides it; the left one stays.
    auto lit = std::make_shared<Material>("Plain", "Lit/Color");
    lit->SetColor("_Color", {0.5f, 0, 0, 1});
    lit->SetFloat("_Ambient", 1.0f);
    auto wall = Quad(2, 1, 0);
    AddRegion(wall, lit)->transform().SetPosition({0, 0, -1});
    renderer.Render(*camera, W, H, &target);
    auto covered = At({2, 0, -1});
    EXPECT_NEAR(covered.r, 128, 2);
    EXPECT_LT(covered.g + covered.b, 5);
    EXPECT_GT(At({-2, 0, 0}).g, 250);
}

TEST_F(GLRendererTest, SpritesBlendFarToNear) {
    auto white = ColumnSprite({{255, 255, 255, 255}});
    // Made near first, so scene order alone would draw it under the far one.
    AddSprite({0, 0, -2}, white, {1, 0, 0, 0.5f});
    AddSprite({0, 0, 2}, white, {0, 1, 0, 0.5f});
    renderer.Render(*camera, W, H, &target);
    EXPECT_EQ(renderer.Stats().drawCalls, 1);
    auto c = renderer.ReadPixel(W / 2, H / 2, H);
    // Green at half over black, then red at half over that.
    EXPECT_NEAR(c.r, 128, 3);
    EXPECT_NEAR(c.g, 64, 3);
}

TEST_F(GLRendererTest, TheKeptGroupingFollowsMovesSwitchesAndNewRenderers) {
    border->SetFloat("_Ambient", 1.0f);
    auto a = AddRegion(Quad(-2, 1, 0.0f / 4), border);
    auto b = AddRegion(Quad(2, 1, 2.0f / 4), border);
    renderer.Render(*camera, W, H, &target);
    EXPECT_GT(At({-2, 0, 0}).r, 250);
    // Moving a member's parent moves it on screen.
    auto* holder = runtime.CreateObject("Holder");
    a->gameObject()->SetParent(holder, false);
    renderer.Render(*camera, W, H, &target);
    EXPECT_GT(At({-2, 0, 0}).r, 250);
    holder->transform().SetPosition({0, 2, 0});
    renderer.Render(*camera, W, H, &target);
    EXPECT_LT(At({-2, 0, 0}).r, 5);
    EXPECT_GT(At({-2, 2, 0}).r, 250);
    // Switched off, it is gone; a new region shows up at once.
    a->SetEnabled(false);
    auto* c = AddRegion(Quad(0, 0.5f, 3.0f / 4), border);
    renderer.Render(*camera, W, H, &target);
    EXPECT_LT(At({-2, 2, 0}).r, 5);
    auto yellow = At({0, 0, 0});
    EXPECT_GT(yellow.r, 250);
    EXPECT_GT(yellow.g, 250);
    EXPECT_EQ(renderer.Stats().batchedRenderers, 2);
    // A property block takes it out of the batch, its destruction out of the scene.
    auto lit = std::make_shared<Material>("Plain", "Lit/Color");
    lit->SetColor("_Color", {1, 1, 1, 1});
    lit->SetFloat("_Ambient", 1.0f);
    c->SetSharedMaterial(lit);
    MaterialPropertyBlock block;
    block.SetColor("_Color", {1, 0, 1, 1});
    c->SetPropertyBlock(block);
    renderer.Render(*camera, W, H, &target);
    auto magenta = At({0, 0, 0});
    EXPECT_GT(magenta.r + magenta.b, 500);
    EXPECT_LT(magenta.g, 5);
    runtime.DestroyImmediate(c->gameObject());
    renderer.Render(*camera, W, H, &target);
    EXPECT_LT(At({0, 0, 0}).r + At({0, 0, 0}).b, 5);
    EXPECT_GT(At({2, 0, 0}).b, 250);
    // Alone in its material now, it still follows its moves.
    b->transform().SetPosition({0, -2, 0});
    renderer.Render(*camera, W, H, &target);
    EXPECT_EQ(renderer.Stats().batchedRenderers, 0);
    EXPECT_LT(At({2, 0, 0}).b, 5);
    EXPECT_GT(At({2, -2, 0}).b, 250);
}

// The sky waits for the depth-writing scene so that it shades only what that leaves open,
// but a material queued after it that writes no depth still draws over it, and one queued
// before it stays under it.
TEST_F(GLRendererTest, MaterialsWithoutDepthWritesKeepTheirPlaceAgainstTheSky) {
    AddSky({0, 0, 1, 1});
    auto flat = [](const char* name, glm::vec4 color, int queue) {
        auto m = std::make_shared<Material>(name, "Lit/Color");
        m->SetColor("_Color", color);
        m->SetFloat("_Ambient", 1.0f);
        m->SetRenderQueue(queue);
        m->SetDepthWrite(false);
        return m;
    };
    AddRegion(Quad(-2, 0.8f, 0), flat("After", {0, 1, 0, 1}, Material::BackgroundQueue + 500));
    AddRegion(Quad(2, 0.8f, 0), flat("Before", {1, 0, 0, 1}, Material::BackgroundQueue - 500));
    auto solid = flat("Solid", {1, 1, 0, 1}, Material::GeometryQueue);
    solid->SetDepthWrite(true);
    AddRegion(Quad(0, 0.5f, 0), solid);
    renderer.Render(*camera, W, H, &target);
    auto after = At({-2, 0, 0}), before = At({2, 0, 0}), over = At({0, 0, 0}), open = At({0, 2, 0});
    EXPECT_GT(after.g, 250) << "queued after the sky";
    EXPECT_LT(after.b, 5);
    EXPECT_GT(before.b, 250) << "queued before the sky, which covers it";
    EXPECT_LT(before.r, 5);
    EXPECT_GT(over.r + over.g, 500) << "depth-written, in front of the sky";
    EXPECT_LT(over.b, 5);
    EXPECT_GT(open.b, 250);
}

TEST_F(GLRendererTest, TheSkyIsBehindEverythingAndLeavesDepthAlone) {
    // A sphere of radius 5 round the camera; a quad twice as far is still seen.
    auto* s = AddSky({0, 0.5f, 0, 1});
    auto sky = s->SharedMaterial();
    auto lit = std::make_shared<Material>("Plain", "Lit/Color");
    lit->SetColor("_Color", {1, 0, 0, 1});
    lit->SetFloat("_Ambient", 1.0f);
    AddRegion(Quad(0, 1, 0), lit);
    renderer.Render(*camera, W, H, &target);
    auto quad = At({0, 0, 0});
    EXPECT_GT(quad.r, 250);
    EXPECT_LT(quad.g, 5);
    auto around = At({3, 2, 0});
    EXPECT_NEAR(around.g, 128, 2);
    EXPECT_LT(around.r + around.b, 5);
    // In an orthographic view only the half ahead of the camera shows: the half behind
    // it is green, this one blue.
    sky->SetColor("_TopColor", {0, 0, 1, 1});
    sky->SetColor("_BottomColor", {0, 0, 1, 1});
    auto behind = Material::CopyFrom(*sky);
    behind->SetName("Behind");
    behind->SetColor("_TopColor", {0, 1, 0, 1});
    behind->SetColor("_BottomColor", {0, 1, 0, 1});
    // One hemisphere mesh per half, so each has its own material.
    auto half = [](bool ahead) {
        auto m = Mesh::Sphere();
        std::vector<std::uint32_t> kept;
        const auto& v = m->Vertices();
        const auto& idx = m->Indices();
        for (size_t i = 0; i + 2 < idx.size(); i += 3) {
            float z = v[idx[i]].z + v[idx[i + 1]].z + v[idx[i + 2]].z;
            if ((z > 0) == ahead) kept.insert(kept.end(), {idx[i], idx[i + 1], idx[i + 2]});
        }
        m->SetIndices(kept);
        return m;
    };
    s->gameObject()->GetComponent<MeshFilter>()->SetSharedMesh(half(true));
    auto* back = AddRegion(half(false), behind);
    back->transform().SetPosition(camera->transform().Position());
    back->transform().SetLocalScale(glm::vec3(10));
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(3);
    renderer.Render(*camera, W, H, &target);
    for (glm::vec3 p : {glm::vec3(2.5f, 2, 0), glm::vec3(-2.5f, -2, 0)}) {
        auto c = At(p);
        EXPECT_GT(c.b, 250);
        EXPECT_LT(c.g, 5);
    }
}

}  // namespace RenderTest

namespace RenderTest {

// A square of the given half size on the surface of a ball of radius 5 at the origin,
// centred at the surface point in that direction, lying in the tangent plane.
std::shared_ptr<Mesh> SurfacePatch(const glm::vec3& direction, float half, float ownerU) {
    glm::vec3 n = glm::normalize(direction);
    glm::vec3 t = glm::normalize(glm::cross(n, std::abs(n.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0)));
    glm::vec3 b = glm::cross(n, t);
    glm::vec3 c = n * 5.0f;
    auto m = std::make_shared<Mesh>();
    m->SetVertices({c - t * half - b * half, c + t * half - b * half, c + t * half + b * half, c - t * half + b * half});
    m->SetUV2(std::vector<glm::vec2>(4, glm::vec2(ownerU, 0)));
    m->SetIndices({0, 1, 2, 0, 2, 3});
    return m;
}

// The draw order and the depth writes are the material's, whatever its shader.
TEST_F(GLRendererTest, QueueAndDepthWriteComeFromTheMaterial) {
    struct Case {
        int nearQueue;
        bool nearWritesDepth;
        bool nearShows;
    };
    const Case cases[] = {
        {Material::BackgroundQueue, false, false},  // drawn first, leaves no depth: the far quad covers it
        {Material::BackgroundQueue, true, true},
        {Material::GeometryQueue, true, true},
        {Material::GeometryQueue + 100, false, true},  // drawn last, over the far quad
    };
    for (const Case& c : cases) {
        auto nearMaterial = std::make_shared<Material>("Near", "Lit/Color");
        nearMaterial->SetColor("_Color", {1, 0, 0, 1});
        nearMaterial->SetFloat("_Ambient", 1.0f);
        nearMaterial->SetRenderQueue(c.nearQueue);
        nearMaterial->SetDepthWrite(c.nearWritesDepth);
        auto farMaterial = std::make_shared<Material>("Far", "Lit/Color");
        farMaterial->SetColor("_Color", {0, 1, 0, 1});
        farMaterial->SetFloat("_Ambient", 1.0f);
        auto* nearQuad = AddRegion(Quad(0, 1, 0), nearMaterial);
        nearQuad->transform().SetPosition({0, 0, -1});
        auto* farQuad = AddRegion(Quad(0, 1, 0), farMaterial);
        farQuad->transform().SetPosition({0, 0, 1});
        renderer.Render(*camera, W, H, &target);
        auto px = At({0, 0, -1});
        runtime.DestroyImmediate(nearQuad->gameObject());
        runtime.DestroyImmediate(farQuad->gameObject());
        if (c.nearShows) {
            EXPECT_GT(px.r, 250) << c.nearQueue << " " << c.nearWritesDepth;
            EXPECT_LT(px.g, 5) << c.nearQueue << " " << c.nearWritesDepth;
        } else {
            EXPECT_GT(px.g, 250) << c.nearQueue << " " << c.nearWritesDepth;
            EXPECT_LT(px.r, 5) << c.nearQueue << " " << c.nearWritesDepth;
        }
    }
}

// Rims are a pass the material asks for: a fill without a rim shader draws once.
TEST_F(GLRendererTest, ARimPassRunsOnlyForMaterialsThatNameOne) {
    AddThreeRegions();
    renderer.Render(*camera, W, H, &target);
    EXPECT_EQ(renderer.Stats().drawCalls, 2);
    border->SetRimShader("");
    renderer.Render(*camera, W, H, &target);
    EXPECT_EQ(renderer.Stats().drawCalls, 1);
    ExpectThreeRegionsInTheirOwnersColours();
    border->SetRimShader("Planet/BorderLine");
    renderer.Render(*camera, W, H, &target);
    EXPECT_EQ(renderer.Stats().drawCalls, 2);
}

TEST_F(GLRendererTest, RegionsOnTheFarSideOrOutsideTheViewAreNotSent) {
    struct Case {
        bool orthographic;
    } cases[] = {{false}, {true}};
    AddRegion(SurfacePatch({0, 0, -1}, 0.5f, 0), border);             // facing the camera
    AddRegion(SurfacePatch({0, 0, 1}, 0.5f, 2.0f / 4), border);       // the far side
    AddRegion(SurfacePatch({0.3f, 0, -1}, 0.4f, 1.0f / 4), border);   // in view, beside the first
    auto* away = AddRegion(SurfacePatch({0, 0, -1}, 0.5f, 3.0f / 4), border);
    away->transform().SetPosition({60, 0, 0});                         // far outside the view
    for (const auto& c : cases) {
        camera->SetOrthographic(c.orthographic);
        camera->SetOrthographicSize(6);
        renderer.Render(*camera, W, H, &target);
        // Two fills of two triangles, two rims of four two-triangle edges.
        EXPECT_EQ(renderer.Stats().triangles, 2 * 2 + 2 * 8) << c.orthographic;
        EXPECT_EQ(renderer.Stats().drawCalls, 2);
        EXPECT_GT(At({0, 0, -5}).r, 200) << c.orthographic;
    }
    // Turning round to the far side brings it back.
    camera->SetOrthographic(false);
    camera->transform().SetPosition({0, 0, 10});
    camera->transform().SetRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
    renderer.Render(*camera, W, H, &target);
    EXPECT_EQ(renderer.Stats().triangles, 2 + 8);
    EXPECT_GT(At({0, 0, 5}).b, 200);
}

TEST_F(GLRendererTest, OtherBatchesKeepSurfacesThatFaceAway) {
    auto lit = std::make_shared<Material>("Plain", "Lit/Color");
    lit->SetColor("_Color", {0, 1, 0, 1});
    lit->SetFloat("_Ambient", 1.0f);
    auto facing = Quad(-2, 1, 0);
    auto turned = Quad(2, 1, 0);
    turned->SetNormals(std::vector<glm::vec3>(4, glm::vec3(0, 0, 1)));  // seen from behind
    AddRegion(facing, lit);
    AddRegion(turned, lit);
    renderer.Render(*camera, W, H, &target);
    EXPECT_EQ(renderer.Stats().triangles, 4);
    EXPECT_GT(At({2, 0, 0}).g, 250);
}

}  // namespace RenderTest

namespace RenderTest {

TEST_F(GLRendererTest, ARegionThatLeavesABatchAndComesBackIsNotSentAgain) {
    auto* a = AddRegion(Quad(-2, 1, 0.0f / 4), border);
    auto* b = AddRegion(Quad(2, 1, 2.0f / 4), border);
    AddRegion(Quad(0, 0.5f, 1.0f / 4), border);
    renderer.Render(*camera, W, H, &target);
    // Another material with an all-yellow palette takes the left region out of the batch.
    auto yellowPalette = std::make_shared<Texture2D>(4, 1);
    for (int i = 0; i < 4; ++i) yellowPalette->SetPixel(i, 0, {1, 1, 0, 1});
    yellowPalette->SetFilter(FilterMode::Point);
    auto other = Material::CopyFrom(*border);
    other->SetTexture("_CountryColor", yellowPalette);
    a->SetSharedMaterial(other);
    renderer.Render(*camera, W, H, &target);
    auto left = At({-2, 0, 0});
    EXPECT_GT(left.r, 250);
    EXPECT_GT(left.g, 250);
    EXPECT_GT(At({2, 0, 0}).b, 250);
    EXPECT_EQ(renderer.Stats().batchedRenderers, 2);
    // Back in the batch it is drawn from the data sent the first time.
    a->SetSharedMaterial(border);
    renderer.Render(*camera, W, H, &target);
    left = At({-2, 0, 0});
    EXPECT_GT(left.r, 250);
    EXPECT_LT(left.g, 5);
    EXPECT_EQ(renderer.Stats().uploads, 0);
    EXPECT_EQ(renderer.Stats().batchedRenderers, 3);
    // When most members have left, the rest are packed anew and still drawn right.
    auto* up = AddRegion(Quad(0, 0.5f, 3.0f / 4), border);
    up->transform().SetPosition({0, 2, 0});
    auto* down = AddRegion(Quad(0, 0.5f, 0.0f / 4), border);
    down->transform().SetPosition({0, -2, 0});
    renderer.Render(*camera, W, H, &target);
    EXPECT_EQ(renderer.Stats().batchedRenderers, 5);
    a->SetEnabled(false);
    b->SetEnabled(false);
    down->SetEnabled(false);
    renderer.Render(*camera, W, H, &target);
    EXPECT_EQ(renderer.Stats().batchedRenderers, 2);
    EXPECT_LT(At({-2, 0, 0}).r, 5);
    EXPECT_LT(At({2, 0, 0}).b, 5);
    EXPECT_LT(At({0, -2, 0}).r, 5);
    EXPECT_GT(At({0, 0, 0}).g, 250);
    auto yellow = At({0, 2, 0});
    EXPECT_GT(yellow.r, 250);
    EXPECT_GT(yellow.g, 250);
    b->SetEnabled(true);
    renderer.Render(*camera, W, H, &target);
    EXPECT_GT(At({2, 0, 0}).b, 250);
    EXPECT_GT(At({0, 0, 0}).g, 250);
    EXPECT_LT(At({-2, 0, 0}).r, 5);
}

}  // namespace RenderTest

TEST_F(GLRendererTest, AParticleSystemDrawsItsLivingParticlesInOneDrawInTheStartColour) {
    auto* o = runtime.CreateObject("Sparks");
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->SetStartColor({1, 0, 0, 1});
    ps->SetStartSpeed(0.0f);  // all stay on the emitter
    ps->SetStartSize(2.0f);
    ps->SetEmissionRate(10.0f);
    renderer.Render(*camera, W, H, &target);
    EXPECT_EQ(renderer.Stats().drawCalls, 0);
    ps->Play();
    ps->Simulate(0.35f);
    ASSERT_EQ(ps->ParticleCount(), 3u);
    renderer.Render(*camera, W, H, &target);
    EXPECT_EQ(renderer.Stats().drawCalls, 1);
    auto red = At({0, 0, 0});
    EXPECT_GT(red.r, 250);
    EXPECT_LT(red.g + red.b, 5);
    EXPECT_LT(At({3, 3, 0}).r, 5);  // outside the quads
}

}  // namespace RenderTest
