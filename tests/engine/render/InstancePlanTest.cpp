// Packing sprites into one texture and planning instanced draws, without a graphics API.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "engine/render/InstancePlan.h"
#include "engine/render/InstancedSprite.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"
#include "engine/ui/SpritePacker.h"

using namespace Engine;

namespace {

// A texture whose pixel (x, y) is (x, y, tag, 255).
std::shared_ptr<SpriteTexture> Coded(int w, int h, unsigned char tag) {
    // Pixels are stored row by row, four bytes each. Coordinates are cut to a byte, so they stay
    // distinct only in textures up to 256 pixels a side.
    std::vector<unsigned char> px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) px.insert(px.end(), {static_cast<unsigned char>(x), static_cast<unsigned char>(y), tag, 255});
    return std::make_shared<SpriteTexture>(w, h, std::move(px));
}

// Finds the first of the pixel's four bytes: (4, 6) in a texture 10 wide starts at (6 * 10 + 4) *
// 4 = 256. There is no range check, so x and y must lie inside the texture.
glm::u8vec4 Texel(const SpriteTexture& t, int x, int y) {
    const auto* p = &t.Pixels()[(size_t(y) * size_t(t.Width()) + size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

TEST(SpritePacker, EachPackedSpriteShowsItsOwnPixelsAndRepeatsItsBorderRoundThem) {
    auto a = Sprite::FromTexture("a", Coded(5, 3, 1));
    // A sprite cut from the middle of a bigger texture keeps only its rectangle.
    auto b = std::make_shared<Sprite>("b", Coded(10, 10, 2), glm::vec4(4, 6, 2, 3));
    auto atlas = SpritePacker::Pack({a, nullptr, b, a});
    ASSERT_EQ(atlas.Count(), 2u);  // null left out, a packed once
    auto pa = atlas.Find(a), pb = atlas.Find(b);
    // The packed sprite is a new object that points into the atlas; the source sprite keeps its
    // own texture.
    ASSERT_NE(pa, a);
    EXPECT_EQ(pa->SharedTexture(), pb->SharedTexture());
    EXPECT_EQ(pa->Name(), "a");
    EXPECT_EQ(pa->Size(), glm::vec2(5, 3));
    EXPECT_EQ(pb->Size(), glm::vec2(2, 3));
    const SpriteTexture& t = *atlas.Texture();
    // ox and oy are where the sprite's rectangle starts in its source texture. The first pixel of
    // b is therefore coded (4, 6, 2, 255), which proves that the cut-out was copied and not the
    // corner of its texture.
    for (const auto& [packed, tag, ox, oy] : {std::tuple{pa, 1, 0, 0}, std::tuple{pb, 2, 4, 6}}) {
        const glm::vec4 r = packed->PixelRect();
        const int w = int(r.z), h = int(r.w);
        // Running from -1 to h, and likewise to w, visits the sprite and a ring one pixel wide
        // round it. For a, x goes from -1 to 5 and is clamped to 0 to 4.
        for (int y = -1; y <= h; ++y)
            for (int x = -1; x <= w; ++x) {
                // The edge ring copies the nearest pixel of the rectangle.
                const int cx = std::clamp(x, 0, w - 1), cy = std::clamp(y, 0, h - 1);
                EXPECT_EQ(Texel(t, int(r.x) + x, int(r.y) + y), glm::u8vec4(ox + cx, oy + cy, tag, 255)) << tag << " " << x << "," << y;
            }
    }
    // Rectangles with their edge rings do not overlap.
    const glm::vec4 ra = pa->PixelRect(), rb = pb->PixelRect();
    // Each rectangle is widened by its one pixel ring on both sides. A gap along either axis is
    // enough to keep the two apart, so the four cases are joined with "or".
    const bool apart = ra.x + ra.z + 1 <= rb.x - 1 || rb.x + rb.z + 1 <= ra.x - 1 || ra.y + ra.w + 1 <= rb.y - 1 || rb.y + rb.w + 1 <= ra.y - 1;
    EXPECT_TRUE(apart);
    // Sprites it was not given come back as they are.
    auto other = Sprite::FromTexture("o", Coded(2, 2, 3));
    EXPECT_EQ(atlas.Find(other), other);
    EXPECT_EQ(atlas.Find(nullptr), nullptr);
}

TEST(SpritePacker, RowsWrapAtTheWidthAndWhatCannotFitIsLeftOut) {
    std::vector<SpritePtr> sprites;
    // The six sprites share a name but are separate objects, and all six are counted: packing goes
    // by identity, not by name.
    for (int i = 0; i < 6; ++i) sprites.push_back(Sprite::FromTexture("s", Coded(6, 4, static_cast<unsigned char>(i))));
    auto wide = Sprite::FromTexture("wide", Coded(40, 2, 9));
    // At 40 pixels this sprite is wider than the 24 allowed, so it is dropped while the others are
    // still packed.
    sprites.push_back(wide);
    auto atlas = SpritePacker::Pack(sprites, 24, 12);  // cells of 8 x 6: three a row, two rows
    EXPECT_EQ(atlas.Count(), 6u);
    EXPECT_FALSE(atlas.Contains(wide.get()));
    // The fourth sprite opens the second row, whose cell starts at (0, 6). The ring takes one
    // pixel on each side, which puts the sprite itself at (1, 7).
    EXPECT_EQ(atlas.Find(sprites[3])->PixelRect(), glm::vec4(1, 7, 6, 4));
    EXPECT_LE(atlas.Texture()->Width(), 32);
    // With nothing to pack there is no texture at all, so callers have to allow for null.
    EXPECT_EQ(SpritePacker::Pack({}).Texture(), nullptr);
}

class InstancePlanTest : public ::testing::Test {
protected:
    // Puts a sprite on an object of its own. The InstancedSprite component is what opts it into
    // the plan; without it the sprite is left out of the groups.
    SpriteRenderer* AddSprite(SpritePtr sprite, bool instanced = true) {
        auto* s = runtime.CreateObject("Sprite")->AddComponent<SpriteRenderer>();
        s->SetSprite(std::move(sprite));
        if (instanced) s->gameObject()->AddComponent<InstancedSprite>();
        return s;
    }
    // Builds a drawable body from a filter that holds the mesh and a renderer that holds the
    // material. Both are shared pointers, so several bodies can use the same ones, which is what
    // lets them fall into one group.
    MeshRenderer* AddBody(std::shared_ptr<Material> m, std::shared_ptr<Mesh> mesh) {
        auto* o = runtime.CreateObject("Body");
        o->AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
        auto* r = o->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(std::move(m));
        return r;
    }
    // Each call makes a new mesh. Two calls give equal geometry but different objects, and the
    // plan groups by object.
    static std::shared_ptr<Mesh> Triangle() {
        auto m = std::make_shared<Mesh>();
        m->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
        m->SetIndices({0, 1, 2});
        return m;
    }
    Runtime runtime;
};

// Adds sprites and bodies that should be grouped together, split apart or ignored, then checks the
// plan. Two sprite groups of 2 and 1 and two mesh groups of 2 and 1 give four draws and six
// instances.
TEST_F(InstancePlanTest, GroupsFollowTextureMeshAndShaderAndInstancesCarryTheirOwnValues) {
    auto a = Sprite::FromTexture("a", Coded(2, 2, 1)), b = Sprite::FromTexture("b", Coded(2, 2, 2));
    auto atlas = SpritePacker::Pack({a, b});
    AddSprite(atlas.Find(a));
    AddSprite(atlas.Find(b));
    AddSprite(a);                                    // its own texture: a second group
    AddSprite(b, false);                             // not instanced
    AddSprite(atlas.Find(b))->SetEnabled(false);     // not drawn

    auto mesh = Triangle();
    auto texture = std::make_shared<Texture2D>(2, 2);
    // A body joins the plan through its material's shader: the copy switched to "Lit/Texture"
    // further down forms no group.
    auto ball = std::make_shared<Material>("Ball", "Lit/Texture/Instanced");
    ball->SetTexture("_MainTex", texture);
    // The copy keeps the texture and shader of ball, so it joins the same group although it is
    // another material. Its colour and _MainTex_ST travel with the instance instead of splitting
    // the draw.
    auto own = Material::CopyFrom(*ball);
    own->SetColor("_MainTex_ST", {0.5f, 0.5f, 0.5f, 0});
    own->SetColor("_Color", {1, 0, 0, 1});
    AddBody(ball, mesh)->transform().SetPosition({1, 2, 3});
    auto* blocked = AddBody(own, mesh);
    // The block sets only _Color, so this instance takes its colour from the block and its
    // _MainTex_ST still from the material.
    MaterialPropertyBlock block;
    block.SetColor("_Color", {0, 0, 1, 1});
    blocked->SetPropertyBlock(block);
    AddBody(ball, Triangle());                                  // another mesh
    auto plain = Material::CopyFrom(*ball);
    plain->SetShader("Lit/Texture");
    AddBody(plain, mesh);                                       // drawn the usual way
    // The material qualifies, but a mesh without vertices or indices adds neither a group nor an
    // instance.
    AddBody(ball, std::make_shared<Mesh>());                    // nothing to draw

    InstancePlan plan;
    plan.Plan(runtime, nullptr);
    EXPECT_EQ(plan.DrawCount(), 4);
    ASSERT_EQ(plan.SpriteGroups().size(), 2u);
    EXPECT_EQ(plan.SpriteGroups()[0].texture, atlas.Texture());
    // Only the enabled sprites from the atlas count: b was added to it twice, but the second one
    // is disabled.
    ASSERT_EQ(plan.SpriteGroups()[0].instances.size(), 2u);
    // The uv rectangle of the packed sprite b, flipped to the quad's bottom-left corner.
    const auto& ib = plan.SpriteGroups()[0].instances[1];
    const auto pb = atlas.Find(b);
    // The instance holds the uv rectangle as (min x, max y, max x, min y). Texture v runs down, so
    // the quad's bottom-left corner takes the larger v, and the corners have to be put together
    // crosswise here.
    EXPECT_EQ(glm::vec2(ib.uv.x, ib.uv.w), pb->UvMin());
    EXPECT_EQ(glm::vec2(ib.uv.z, ib.uv.y), pb->UvMax());
    ASSERT_EQ(plan.MeshGroups().size(), 2u);
    // Groups and their instances come in the order the objects were created, so index 0 is the
    // first ball and index 1 the one with the block.
    const auto& balls = plan.MeshGroups()[0];
    ASSERT_EQ(balls.instances.size(), 2u);
    EXPECT_EQ(balls.mainTex, texture);
    // Column 3 of the model matrix is its translation, so it must equal the position given to the
    // body.
    EXPECT_EQ(glm::vec3(balls.instances[0].model[3]), glm::vec3(1, 2, 3));
    // This material sets neither value, so the instance gets the defaults: a scale of 1 with no
    // offset, and white.
    EXPECT_EQ(balls.instances[0].mainTexST, glm::vec4(1, 1, 0, 0));
    EXPECT_EQ(balls.instances[0].color, glm::vec4(1));
    EXPECT_EQ(balls.instances[1].mainTexST, glm::vec4(0.5f, 0.5f, 0.5f, 0));
    EXPECT_EQ(balls.instances[1].color, glm::vec4(0, 0, 1, 1));  // the block over the material
    EXPECT_EQ(plan.InstanceCount(), 6u);
}

}  // namespace
