// A world-space label bent onto an arc, and shown plain when the bend is off.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <cmath>

#include "engine/render/WorldText.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Font.h"
#include "presentation/Decorations/BendText.h"

namespace {

using TweenableObject::BendText;

struct BendTextTest : ::testing::Test {
    void SetUp() override {
        if (!Engine::Font::Default()) GTEST_SKIP() << "no UI font";
        auto* object = rt.CreateObject("Label");
        text = object->AddComponent<Engine::WorldText>();
        text->SetText("MMMMM");
        text->SetSize({10.0f, 2.0f});
        bend = object->AddComponent<BendText>();
        bend->radius = 5.0f;
        bend->spread = 90.0f;
        rt.Step(0.02f);
    }
    const std::vector<glm::vec3>& Shown() { return text->TextMesh()->Vertices(); }
    // Corner k of visible character i as drawn.
    glm::vec3 Corner(int i, int k) { return Shown()[size_t(text->Characters()[size_t(i)].firstVertex + k)]; }
    void ExpectPlain() {
        const auto& plain = text->PlainVertices();
        ASSERT_EQ(Shown().size(), plain.size());
        for (size_t i = 0; i < plain.size(); ++i) EXPECT_EQ(Shown()[i], plain[i]) << i;
    }

    Engine::Runtime rt;
    Engine::WorldText* text = nullptr;
    BendText* bend = nullptr;
};

TEST_F(BendTextTest, EachCharacterIsAQuadOfTheLabelsMesh) {
    const auto& chars = text->Characters();
    ASSERT_EQ(chars.size(), 5u);
    EXPECT_EQ(Shown().size(), 20u);
    EXPECT_EQ(text->TextMesh()->Indices().size(), 30u);
    // Centred on the object, reading along -x.
    EXPECT_NEAR(chars[2].baseline.x, 0.0f, 1e-4f);
    for (int i = 1; i < 5; ++i) EXPECT_LT(chars[size_t(i)].baseline.x, chars[size_t(i - 1)].baseline.x);
    // A space has no quad; rich-text tags draw nothing.
    text->SetText("M <color=red>M</color>");
    ASSERT_EQ(text->Characters().size(), 3u);
    EXPECT_FALSE(text->Characters()[1].visible);
    EXPECT_EQ(Shown().size(), 8u);
    EXPECT_EQ(text->TextMesh()->Colors()[4], glm::vec4(1, 0, 0, 1));
}

TEST_F(BendTextTest, WithIsActiveOffTheLabelIsUnbent) {
    bend->isActive = false;
    rt.Step(0.02f);
    ExpectPlain();
    EXPECT_EQ(bend->MinHeight(), text->TextMesh()->GetBounds().Min.y);
}

TEST_F(BendTextTest, ActiveTheOuterCharactersDropAndTurnAlongTheArc) {
    // Bent at once by the enable.
    const glm::vec3 middle = Corner(2, 0);
    EXPECT_NEAR(glm::distance(middle, text->PlainVertices()[size_t(text->Characters()[2].firstVertex)]), 0.0f, 1e-4f);
    const auto& plain = text->PlainVertices();
    const int last = text->Characters()[4].firstVertex;
    const glm::vec2 plainBottomMid = (glm::vec2(plain[size_t(last)]) + glm::vec2(plain[size_t(last + 3)])) * 0.5f;
    const glm::vec3 bottomMid = (Corner(4, 0) + Corner(4, 3)) * 0.5f;
    // The last character sits lower than it would plain, and its bottom edge slopes down.
    EXPECT_LT(bottomMid.y, plainBottomMid.y - 0.1f);
    EXPECT_LT(Corner(4, 3).y, Corner(4, 0).y);
    EXPECT_GT(Corner(0, 3).y, Corner(0, 0).y);
    // Its centre lies on the circle of the given radius below the middle baseline.
    const auto& ch = text->Characters()[4];
    const float angle = glm::radians(ch.baseline.x / 10.0f * 90.0f);
    const glm::vec2 centre{0, ch.baseline.y - 5.0f};
    const float drop = ch.baseline.y - plainBottomMid.y;  // bottom edge below the baseline
    // (the glyph need not be centred on its advance exactly)
    EXPECT_NEAR(glm::distance(glm::vec2(bottomMid), centre), 5.0f - drop, 1e-2f);
    EXPECT_NEAR(std::atan2(bottomMid.x - centre.x, bottomMid.y - centre.y), angle, 1e-2f);
    EXPECT_NEAR(bend->MinHeight(), text->TextMesh()->GetBounds().Min.y, 1e-5f);
    EXPECT_NEAR(bend->MaxHeight(), text->TextMesh()->GetBounds().Max.y, 1e-5f);

    // Flipped, the ends rise.
    bend->flip = true;
    rt.Step(0.02f);
    EXPECT_GT((Corner(4, 0).y + Corner(4, 3).y) * 0.5f, plainBottomMid.y + 0.1f);
    EXPECT_GT(Corner(4, 3).y, Corner(4, 0).y);
}

TEST_F(BendTextTest, ANewTextIsBentAndDisablingShowsThePlainLabel) {
    text->SetText("MMMMMMM");
    rt.Step(0.02f);
    ASSERT_EQ(Shown().size(), 28u);
    EXPECT_LT(Corner(6, 3).y, Corner(6, 0).y);
    bend->SetEnabled(false);
    ExpectPlain();
    bend->SetEnabled(true);
    EXPECT_LT(Corner(6, 3).y, Corner(6, 0).y);
    // Switching the bend off and on again.
    bend->isActive = false;
    rt.Step(0.02f);
    ExpectPlain();
    bend->isActive = true;
    rt.Step(0.02f);
    EXPECT_LT(Corner(6, 3).y, Corner(6, 0).y);
}

}  // namespace
