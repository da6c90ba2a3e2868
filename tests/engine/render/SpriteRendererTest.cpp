/*
 * Checks how a sprite renderer turns its sprite, pixel density, flips and transform into a world
 * quad. The quad's corners and uvs share one order: bottom left, bottom right, top right, top
 * left. The fixture puts a sprite at (1, 2, 3), and the tests project its corners through a camera
 * to see which way the quad appears on screen. The data tests build renderers from JSON instead,
 * once alone and once through a loaded scene that is then copied.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"

using namespace Engine;

namespace {

// A 200x100 sprite cut from the right half of a 400x100 texture.
SpritePtr HalfSprite() {
    // With this cut the uvs run from 0.5 to 1 in u and from 0 to 1 in v, so using the whole
    // texture by mistake would show in the uv checks.
    auto texture = std::make_shared<SpriteTexture>(400, 100, std::vector<unsigned char>(400 * 100 * 4, 255));
    return std::make_shared<Sprite>("half", texture, glm::vec4(200, 0, 200, 100));
}

class SpriteRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The screen size is global input state and the camera gets no pixel size of its own, so a
        // known value is set before each test.
        Input::SetScreenSize({800, 600});
        auto* camObject = runtime.CreateObject("Camera");
        camera = camObject->AddComponent<Camera>();
        auto* o = runtime.CreateObject("Sprite");
        o->transform().SetPosition({1, 2, 3});
        sprite = o->AddComponent<SpriteRenderer>();
        sprite->SetSprite(HalfSprite());
    }
    glm::vec3 Screen(const glm::vec3& world) const { return camera->WorldToScreenPoint(world); }

    Runtime runtime;
    Camera* camera = nullptr;
    SpriteRenderer* sprite = nullptr;
};

}  // namespace

TEST_F(SpriteRendererTest, SizeComesFromThePixelsPerUnitAndTheObjectsScale) {
    // At the default of 100 pixels per unit, 200 x 100 pixels make 2 x 1 units.
    EXPECT_EQ(sprite->Size(), glm::vec2(2, 1));
    sprite->SetPixelsPerUnit(50);
    EXPECT_EQ(sprite->Size(), glm::vec2(4, 2));
    // At 50 pixels per unit the sprite is 4 x 2 units. The scale turns that into 4 * 0.5 = 2 wide
    // and 2 * 2 = 4 high.
    sprite->transform().SetLocalScale({0.5f, 2.0f, 1.0f});
    auto q = sprite->WorldQuad(camera);
    EXPECT_NEAR(glm::distance(q.corners[0], q.corners[1]), 2.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(q.corners[1], q.corners[2]), 4.0f, 1e-5f);
    // The middle of the diagonal is the object's position, so the quad is centred on it.
    EXPECT_NEAR(glm::distance((q.corners[0] + q.corners[2]) * 0.5f, glm::vec3(1, 2, 3)), 0.0f, 1e-5f);
    sprite->SetPixelsPerUnit(0);  // no such density: back to the default
    EXPECT_EQ(sprite->PixelsPerUnit(), 100.0f);
}

TEST_F(SpriteRendererTest, AQuadLooksUnmirroredToACameraLookingAlongItsForward) {
    // Straight behind the sprite and 10 units back, looking along +z with no rotation.
    camera->transform().SetPosition({1, 2, -7});
    auto q = sprite->WorldQuad(camera);
    glm::vec3 bl = Screen(q.corners[0]), br = Screen(q.corners[1]), tr = Screen(q.corners[2]), tl = Screen(q.corners[3]);
    EXPECT_LT(bl.x, br.x);
    EXPECT_GT(bl.y, tl.y);  // screen y runs down
    EXPECT_NEAR(tr.x, br.x, 1e-3f);
    // The texture's left column on the left, its top row at the top.
    EXPECT_NEAR(q.uvs[0].x, 0.5f, 1e-6f);
    EXPECT_NEAR(q.uvs[1].x, 1.0f, 1e-6f);
    // Texture v runs down from the top row, so the top corners have v = 0 and the bottom ones v =
    // 1.
    EXPECT_NEAR(q.uvs[3].y, 0.0f, 1e-6f);
    EXPECT_NEAR(q.uvs[0].y, 1.0f, 1e-6f);
}

TEST_F(SpriteRendererTest, ABillboardFacesAnyCameraAndAPlainQuadDoesNot) {
    // From the side (looking along -x) a plain quad is seen edge on.
    camera->transform().SetPosition({11, 2, 3});
    // Turning by -90 degrees about y takes forward from +z to -x, so the sprite lies straight
    // ahead, 10 units away.
    camera->transform().SetRotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(0, 1, 0)));
    auto plain = sprite->WorldQuad(camera);
    // Seen edge on, the left and right corners fall on the same screen column.
    EXPECT_NEAR(Screen(plain.corners[0]).x, Screen(plain.corners[1]).x, 1e-3f);
    sprite->SetBillboard(true);
    auto q = sprite->WorldQuad(camera);
    glm::vec3 bl = Screen(q.corners[0]), br = Screen(q.corners[1]), tl = Screen(q.corners[3]);
    // Equal depth at three corners means that the quad's plane is parallel to the screen; 10 is
    // the distance from the camera to the sprite.
    EXPECT_NEAR(bl.z, 10.0f, 1e-4f);
    EXPECT_NEAR(br.z, 10.0f, 1e-4f);
    EXPECT_NEAR(tl.z, 10.0f, 1e-4f);
    EXPECT_LT(bl.x, br.x);
    EXPECT_GT(bl.y, tl.y);
    // Turning towards the camera must not change the width.
    EXPECT_NEAR(glm::distance(q.corners[0], q.corners[1]), 2.0f, 1e-5f);
}

TEST_F(SpriteRendererTest, FlipsSwapTheUvsOfTheirAxis) {
    // Each case names the uv expected at the bottom-left corner. Unflipped it is (0.5, 1); flipX
    // swaps 0.5 with 1 in u, and flipY swaps 1 with 0 in v.
    struct Case {
        bool flipX, flipY;
        glm::vec2 bottomLeft;
    } cases[] = {{false, false, {0.5f, 1.0f}}, {true, false, {1.0f, 1.0f}}, {false, true, {0.5f, 0.0f}}, {true, true, {1.0f, 0.0f}}};
    for (const auto& c : cases) {
        sprite->SetFlipX(c.flipX);
        sprite->SetFlipY(c.flipY);
        auto q = sprite->WorldQuad(camera);
        EXPECT_EQ(q.uvs[0], c.bottomLeft) << c.flipX << c.flipY;
        // Opposite corners add up to (0.5 + 1, 0 + 1) = (1.5, 1) under any flip, so the top-right
        // uv follows from the bottom-left one. For flipX alone, (1, 1) leaves (0.5, 0).
        EXPECT_EQ(q.uvs[2], glm::vec2(1.5f, 1.0f) - c.bottomLeft) << c.flipX << c.flipY;
    }
}

TEST_F(SpriteRendererTest, IsVisibleOnlyEnabledActiveAndWithASprite) {
    EXPECT_TRUE(sprite->Visible());
    // Each condition is switched off on its own and restored before the next, so every false
    // result has a single cause.
    sprite->SetEnabled(false);
    EXPECT_FALSE(sprite->Visible());
    sprite->SetEnabled(true);
    sprite->gameObject()->SetActive(false);
    EXPECT_FALSE(sprite->Visible());
    sprite->gameObject()->SetActive(true);
    sprite->SetSprite(nullptr);
    EXPECT_FALSE(sprite->Visible());
    // Without a sprite the size is zero, so callers need no null check to ask for it.
    EXPECT_EQ(sprite->Size(), glm::vec2(0));
}

TEST(SpriteRendererData, FieldsReadFromSceneData) {
    // A density of 0 in the data falls back to 100 just as it does through the setter, so the size
    // is not divided by zero. With no "_sprite" entry the sprite stays null.
    auto r = TypeRegistry::Instance().CreateAs<SpriteRenderer>(
        "Engine.SpriteRenderer",
        Json{{"_color", {1, 0, 0, 0.5}}, {"_pixelsPerUnit", 0}, {"_billboard", true}, {"_flipX", true}, {"_flipY", true}});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Color(), glm::vec4(1, 0, 0, 0.5f));
    EXPECT_EQ(r->PixelsPerUnit(), 100.0f);
    EXPECT_TRUE(r->Billboard());
    EXPECT_TRUE(r->FlipX());
    EXPECT_TRUE(r->FlipY());
    EXPECT_EQ(r->GetSprite(), nullptr);
}

TEST(SpriteRendererData, ASceneAuthorsASpriteFromAnAtlasAndCopiesKeepIt) {
    Runtime runtime;
    // The sprite is named as atlas, colon, sprite name. The test needs that atlas to be loadable
    // and its coin to be 64 x 64 pixels.
    auto scene = Json::parse(R"({ "name": "Sprites", "objects": [
      { "name": "Coin", "transform": { "position": [0, 1, 0] }, "components": [
        { "$type": "Engine.SpriteRenderer", "_sprite": "UI/SpriteAtlas:coin", "_pixelsPerUnit": 32, "_billboard": true } ] } ] })");
    ASSERT_TRUE(runtime.LoadSceneNow(scene, "Sprites"));
    auto* coin = runtime.Find("Coin");
    ASSERT_NE(coin, nullptr);
    auto* r = coin->GetComponent<SpriteRenderer>();
    ASSERT_NE(r, nullptr);
    ASSERT_NE(r->GetSprite(), nullptr);
    EXPECT_EQ(r->GetSprite()->Name(), "coin");
    EXPECT_EQ(r->Size(), glm::vec2(2, 2));  // 64 pixels at 32 per unit
    EXPECT_TRUE(r->Billboard());
    auto* copy = runtime.Instantiate(*coin);
    auto* rc = copy->GetComponent<SpriteRenderer>();
    ASSERT_NE(rc, nullptr);
    // The copy refers to the same sprite object, while its density is a value of its own carried
    // over from the original.
    EXPECT_EQ(rc->GetSprite(), r->GetSprite());
    EXPECT_EQ(rc->PixelsPerUnit(), 32.0f);
}
