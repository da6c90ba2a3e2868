// World-space text drawn through its own mesh and the font atlas: the glyphs light pixels
// inside the label only, in their markup colours, left to right.
#include <gtest/gtest.h>

#include "support/GLTestContext.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/WorldText.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Font.h"

using namespace Engine;

namespace RenderTest {
namespace {

// Context, target and pixel loop share this size, so projected positions and pixels read back use
// the same grid.
constexpr int W = 160, H = 120;

TEST(WorldTextDrawTest, GlyphsLightTheLabelInTheirColoursAndNothingElse) {
    GLTestContext gl{W, H};
    if (!gl.Ok()) GTEST_SKIP() << "no OpenGL context: " << gl.error;
    if (!Font::Default()) GTEST_SKIP() << "no UI font";
    Runtime runtime;
    GLRenderer renderer;
    ASSERT_TRUE(renderer.Initialize());
    auto* camObject = runtime.CreateObject("Camera");
    camObject->transform().SetPosition({0, 0, -10});
    auto* camera = camObject->AddComponent<Camera>();
    // On black, a pixel with a strong red channel can only come from the text, whether the glyph
    // is red or white.
    camera->SetBackgroundColor({0, 0, 0, 1});
    auto* text = runtime.CreateObject("Label")->AddComponent<WorldText>();
    text->SetFontSize(2.0f);
    // Three equal letters make each about a third of the label's width, and only the first is
    // coloured.
    text->SetText("<color=#FF0000>M</color>MM");
    runtime.Step(0.02f);
    RenderTarget target{W, H};
    renderer.Render(*camera, W, H, &target);

    const Bounds box = text->TextMesh()->GetBounds();
    const glm::vec3 lo = camera->WorldToScreenPoint(box.Min), hi = camera->WorldToScreenPoint(box.Max);
    // The projected corners are sorted, so the box holds whichever way the axes run on screen.
    const float left = std::min(lo.x, hi.x), right = std::max(lo.x, hi.x);
    const float bottom = std::min(lo.y, hi.y), top = std::max(lo.y, hi.y);
    const float firstThird = left + (right - left) / 3.0f;
    int inside = 0, outside = 0, redLeft = 0, redRight = 0, whiteLeft = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const glm::u8vec4 p = renderer.ReadPixel(x, y, H);
            // Skips the background and the faint rims of the glyphs.
            if (p.r < 128) continue;
            // One pixel of slack on each side allows for rounding at the box's edge.
            const bool in = x >= left - 1 && x <= right + 1 && y >= bottom - 1 && y <= top + 1;
            (in ? inside : outside)++;
            // A dimmed white pixel keeps its three channels equal, so having passed the red test
            // it cannot be counted as red.
            const bool red = p.g < 64 && p.b < 64;
            if (red) (x < firstThird ? redLeft : redRight)++;
            if (!red && x < firstThird) ++whiteLeft;
        }
    // Makes sure text was drawn at all; an empty picture would satisfy the check for nothing
    // outside.
    EXPECT_GT(inside, 100);
    EXPECT_EQ(outside, 0);
    // The red letter is the first one, on the left: the text is not mirrored.
    EXPECT_GT(redLeft, 30);
    // Mirrored text would put the red letter here.
    EXPECT_EQ(redRight, 0);
    // Some white is allowed because the second letter may reach slightly into the first third.
    // With redLeft at 100, at most 24 white pixels pass.
    EXPECT_LT(whiteLeft, redLeft / 4);
}

}  // namespace
}  // namespace RenderTest
