// Instanced draws: sprites packed into one texture and bodies of instanced materials each
// come out as one draw, every instance with its own place, colour and uv rectangle.
#include <gtest/gtest.h>

#include "support/GLSceneTest.h"
#include "engine/render/Camera.h"
#include "engine/render/InstancedSprite.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"
#include "engine/ui/SpritePacker.h"

using namespace Engine;

namespace RenderTest {
namespace {

// Draws small scenes of sprites and quads into a 160 by 120 target and checks how many instanced
// draws they took and which colours came out. The fixture builds the objects in the runtime,
// Render draws what is enabled there, and the tests then read the counters and single pixels. Both
// describe the latest Render, so a change to the scene shows only after another one. The counters
// prove the grouping and the pixels prove that each instance kept its own data, so most cases need
// both.
constexpr int W = 160, H = 120;

// Each call makes a new SpriteTexture, so two sprites from separate calls do not share a texture
// even when their colours match. The draw counts below rely on that.
SpritePtr Solid(const glm::u8vec4& c, int w = 3, int h = 2) {
    std::vector<unsigned char> px;
    for (int i = 0; i < w * h; ++i) px.insert(px.end(), {c.r, c.g, c.b, c.a});
    return Sprite::FromTexture("solid", std::make_shared<SpriteTexture>(w, h, std::move(px)));
}

// A square facing the camera with uv over the whole of it.
std::shared_ptr<Mesh> UnitQuad() {
    auto m = std::make_shared<Mesh>();
    m->SetVertices({{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}});
    m->SetNormals(std::vector<glm::vec3>(4, glm::vec3(0, 0, -1)));
    m->SetUV({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    m->SetIndices({0, 1, 2, 0, 2, 3});
    return m;
}

class InstancedDrawTest : public GLSceneTest {
protected:
    InstancedDrawTest() : GLSceneTest(W, H) {}
    // At 2 pixels per unit the default 3 by 2 texture covers 1.5 by 1 world units, so sprites
    // placed 3 units apart leave background between them. The InstancedSprite component is what
    // opts a sprite into instancing.
    SpriteRenderer* AddSprite(const glm::vec3& at, SpritePtr sprite, bool instanced = true) {
        auto* o = runtime.CreateObject("Sprite");
        o->transform().SetPosition(at);
        auto* s = o->AddComponent<SpriteRenderer>();
        s->SetSprite(std::move(sprite));
        s->SetPixelsPerUnit(2);
        if (instanced) s->gameObject()->AddComponent<InstancedSprite>();
        return s;
    }
    // Bodies made here share the one quad mesh, which they need in order to land in the same draw.
    MeshRenderer* AddBody(const glm::vec3& at, std::shared_ptr<Material> material) {
        auto* o = runtime.CreateObject("Body");
        o->transform().SetPosition(at);
        o->AddComponent<MeshFilter>()->SetSharedMesh(quad);
        auto* r = o->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(std::move(material));
        return r;
    }
    // Projects with the camera as it is now, so call it after Render and before moving the camera.
    glm::u8vec4 At(const glm::vec3& world) {
        glm::vec3 s = camera->WorldToScreenPoint(world);
        return renderer.ReadPixel(int(s.x), int(s.y), H);
    }

    RenderTarget target{W, H};
    std::shared_ptr<Mesh> quad = UnitQuad();
};

}  // namespace

TEST_F(InstancedDrawTest, PackedSpritesOfSeparateTexturesAreOneDrawEachInItsOwnColour) {
    auto red = Solid({255, 0, 0, 255}), green = Solid({0, 255, 0, 255}), blue = Solid({0, 0, 255, 255});
    AddSprite({-3, 0, 0}, red);
    AddSprite({0, 0, 0}, green);
    AddSprite({3, 0, 0}, blue);
    renderer.Render(*camera, W, H, &target);
    EXPECT_EQ(renderer.Stats().drawCalls, 3);  // three textures

    // All three objects have the same name, so each Find and destroy pair removes one of them. Any
    // left over would add its own texture's draw to the counts below.
    runtime.DestroyImmediate(runtime.Find("Sprite"));
    runtime.DestroyImmediate(runtime.Find("Sprite"));
    runtime.DestroyImmediate(runtime.Find("Sprite"));
    auto atlas = SpritePacker::Pack({red, green, blue});
    ASSERT_EQ(atlas.Count(), 3u);
    // The atlas is looked up by the source sprite and returns its packed counterpart. Adding the
    // source itself would bring back a draw per texture.
    AddSprite({-3, 0, 0}, atlas.Find(red));
    AddSprite({0, 0, 0}, atlas.Find(green));
    AddSprite({3, 0, 0}, atlas.Find(blue));
    renderer.Render(*camera, W, H, &target);
    EXPECT_EQ(renderer.Stats().drawCalls, 1);
    EXPECT_EQ(renderer.Stats().instancedDraws, 1);
    EXPECT_EQ(renderer.Stats().instances, 3);
    auto r = At({-3, 0, 0}), g = At({0, 0, 0}), b = At({3, 0, 0});
    EXPECT_GT(r.r, 250);
    EXPECT_LT(r.g + r.b, 5);
    EXPECT_GT(g.g, 250);
    EXPECT_LT(g.r + g.b, 5);
    EXPECT_GT(b.b, 250);
    EXPECT_LT(b.r + b.g, 5);
    EXPECT_LT(At({0, 3, 0}).r + At({0, 3, 0}).g + At({0, 3, 0}).b, 5);  // between and around them: background
}

TEST_F(InstancedDrawTest, InstancedSpritesDropClearTexelsHideBehindGeometryAndLeaveOthersToTheBlendedPass) {
    camera->SetBackgroundColor({0, 0, 1, 1});
    // Alpha 100 of 255 is about 0.39, below the cut at one half.
    auto clear = AddSprite({-3, 0, 0}, Solid({255, 0, 0, 100}));
    auto* plain = AddSprite({3, 0, 0}, Solid({0, 255, 0, 255}), false);
    // An opaque wall in front of a third, instanced sprite.
    auto wall = std::make_shared<Material>("Wall", "Lit/Color");
    wall->SetColor("_Color", {1, 1, 1, 1});
    wall->SetFloat("_Ambient", 1.0f);
    // Scaled by 2, the unit quad spans -1 to 1 in x and y, enough to cover the 1.5 by 1 sprite
    // behind it.
    AddBody({0, 0, -1}, wall)->transform().SetLocalScale(glm::vec3(2.0f));
    AddSprite({0, 0, 0}, Solid({255, 0, 0, 255}));
    renderer.Render(*camera, W, H, &target);
    // The clear sprite still counts as a draw although its texels are dropped, and so does the
    // hidden red one. The plain sprite and the wall do not count.
    EXPECT_EQ(renderer.Stats().instancedDraws, 2);  // two textures of instanced sprites
    auto left = At({-3, 0, 0});
    EXPECT_GT(left.b, 250);  // alpha under one half: left out
    EXPECT_LT(left.r, 5);
    EXPECT_GT(At({3, 0, 0}).g, 250);
    auto middle = At({0, 0, -1});
    // White sums to 765, while the red sprite alone would give 255.
    EXPECT_GT(middle.r + middle.g + middle.b, 760);  // the wall, not the red sprite behind it
    plain->SetEnabled(false);
    clear->SetEnabled(false);
    renderer.Render(*camera, W, H, &target);
    EXPECT_EQ(renderer.Stats().instancedDraws, 1);
}

TEST_F(InstancedDrawTest, BodiesOfInstancedMaterialsShareADrawWithTheirOwnRectangleAndColour) {
    // One texture of four solid columns; each body reads one of them.
    auto texture = std::make_shared<Texture2D>(4, 1);
    const glm::vec4 columns[4] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}};
    for (int i = 0; i < 4; ++i) texture->SetPixel(i, 0, columns[i]);
    texture->SetFilter(FilterMode::Point);
    texture->Apply();
    auto source = std::make_shared<Material>("Ball", "Lit/Texture/Instanced");
    source->SetFloat("_Ambient", 1.0f);
    source->SetTexture("_MainTex", texture);
    std::vector<MeshRenderer*> bodies;
    const float xs[3] = {-3, 0, 3};
    for (int i = 0; i < 3; ++i) {
        auto own = Material::CopyFrom(*source);
        // The first two numbers scale the uv and the last two shift it. For i = 1, u runs from
        // 0.25 to 0.5, the green column, and the body's centre reads u = 0.375, the middle of that
        // column.
        own->SetColor("_MainTex_ST", {0.25f, 1.0f, 0.25f * float(i), 0.0f});
        bodies.push_back(AddBody({xs[i], 0, 0}, own));
    }
    // The last one tinted half by its property block.
    MaterialPropertyBlock half;
    half.SetColor("_Color", {0.5f, 0.5f, 0.5f, 1});
    // The block changes only this instance's colour and does not split the draw: blue 1.0 times
    // 0.5 comes out near 128.
    bodies[2]->SetPropertyBlock(half);
    renderer.Render(*camera, W, H, &target);
    EXPECT_EQ(renderer.Stats().drawCalls, 1);
    EXPECT_EQ(renderer.Stats().instances, 3);
    auto a = At({-3, 0, 0}), b = At({0, 0, 0}), c = At({3, 0, 0});
    EXPECT_GT(a.r, 250);
    EXPECT_LT(a.g + a.b, 5);
    EXPECT_GT(b.g, 250);
    EXPECT_LT(b.r + b.b, 5);
    EXPECT_NEAR(c.b, 128, 3);
    EXPECT_LT(c.r + c.g, 5);

    // Moving one moves its instance; a body of a plain material draws on its own.
    bodies[0]->transform().SetPosition({-3, 3, 0});
    auto plain = Material::CopyFrom(*source);
    plain->SetShader("Lit/Texture");
    // The whole texture again, so the body's centre falls on the border between two columns; its
    // colour is not checked.
    plain->SetColor("_MainTex_ST", {1, 1, 0, 0});
    bodies[1]->SetSharedMaterial(plain);
    renderer.Render(*camera, W, H, &target);
    EXPECT_EQ(renderer.Stats().instancedDraws, 1);
    // Bodies 0 and 2 stay instanced, and body 1 accounts for the second draw call.
    EXPECT_EQ(renderer.Stats().instances, 2);
    EXPECT_EQ(renderer.Stats().drawCalls, 2);
    EXPECT_GT(At({-3, 3, 0}).r, 250);
    EXPECT_LT(At({-3, 0, 0}).r, 5);
}

TEST_F(InstancedDrawTest, BodiesOfDifferentTexturesOrMeshesAreSeparateDraws) {
    auto t1 = std::make_shared<Texture2D>(1, 1), t2 = std::make_shared<Texture2D>(1, 1);
    t1->SetPixel(0, 0, {1, 0, 0, 1});
    t2->SetPixel(0, 0, {0, 1, 0, 1});
    t1->Apply();
    t2->Apply();
    auto m1 = std::make_shared<Material>("A", "Lit/Texture/Instanced"), m2 = std::make_shared<Material>("B", "Lit/Texture/Instanced");
    // The pairs hold copies of the shared pointers, so the settings still reach m1 and m2
    // themselves.
    for (auto& [m, t] : {std::pair{m1, t1}, std::pair{m2, t2}}) {
        m->SetFloat("_Ambient", 1.0f);
        m->SetTexture("_MainTex", t);
    }
    AddBody({-3, 0, 0}, m1);
    AddBody({0, 0, 0}, m2);
    auto* other = AddBody({3, 0, 0}, m1);
    // Same vertices but a separate Mesh object: grouping goes by the mesh instance, not its
    // contents, so this body leaves the first one's draw despite sharing m1.
    other->GetComponent<MeshFilter>()->SetSharedMesh(UnitQuad());
    renderer.Render(*camera, W, H, &target);
    EXPECT_EQ(renderer.Stats().instancedDraws, 3);
    EXPECT_GT(At({-3, 0, 0}).r, 250);
    EXPECT_GT(At({0, 0, 0}).g, 250);
    EXPECT_GT(At({3, 0, 0}).r, 250);
}

}  // namespace RenderTest
