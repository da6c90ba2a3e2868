// A bent world-space label as the window draws it: the outer letters sit lower than the
// middle ones. The picture lands in the test's working folder (bend_text.png).
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <utility>
#include <vector>

#include "support/GLTestContext.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/WorldText.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Font.h"
#include "presentation/Decorations/BendText.h"

namespace {

// Renders the same label twice, bent and straight, and compares how low its ends sit against its
// middle. Draw builds a scene with a camera and a label, runs one frame, renders it off screen and
// copies the pixels into a Picture. The test then finds the text's extent in each Picture and
// compares mean rows of three column bands. The straight label is the control, showing that the
// bend causes the difference.
constexpr int W = 240, H = 120;

// Mean screen row of the lit pixels in a column band; -1 when none.
struct Picture {
    std::vector<unsigned char> rgba;
    // Only red is tested: the dark blue background stays well below half, while the label's
    // #FFD040 part has full red.
    bool Lit(int x, int y) const { return rgba[(size_t(y) * W + size_t(x)) * 4] > 128; }
    float MeanRow(int from, int to) const {
        double sum = 0;
        int n = 0;
        for (int y = 0; y < H; ++y)
            for (int x = from; x < to; ++x)
                if (Lit(x, y)) sum += y, ++n;
        return n ? float(sum / n) : -1.0f;
    }
    // Leftmost and rightmost lit columns.
    std::pair<int, int> Extent() const {
        int lo = W, hi = -1;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (Lit(x, y)) lo = std::min(lo, x), hi = std::max(hi, x);
        return {lo, hi};
    }
};

// Returns a Picture with empty rgba when the context or the renderer can't start; the test takes
// that as its sign to skip.
Picture Draw(bool bent, const char* file) {
    Picture picture;
    // Declared before the renderer and target, so it is destroyed after them and the context
    // outlives both.
    RenderTest::GLTestContext gl{W, H};
    if (!gl.Ok()) return picture;
    Engine::Runtime runtime;
    Engine::GLRenderer renderer;
    if (!renderer.Initialize()) return picture;
    auto* camObject = runtime.CreateObject("Camera");
    camObject->transform().SetPosition({0, 0, -10});
    auto* camera = camObject->AddComponent<Engine::Camera>();
    camera->SetBackgroundColor({0.05f, 0.07f, 0.15f, 1});
    camera->SetFieldOfView(40.0f);
    auto* label = runtime.CreateObject("Label");
    auto* text = label->AddComponent<Engine::WorldText>();
    text->SetFontSize(1.1f);
    text->SetSize({8.0f, 1.5f});
    text->SetText("ORB <color=#FFD040>CONQUEST</color>");
    auto* bend = label->AddComponent<TweenableObject::BendText>();
    bend->radius = 4.0f;
    bend->spread = 110.0f;
    bend->isActive = bent;
    runtime.Step(0.02f);
    Engine::RenderTarget target{W, H};
    renderer.Render(*camera, W, H, &target);
    picture.rgba.resize(size_t(W) * H * 4);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const glm::u8vec4 p = renderer.ReadPixel(x, y, H);
            // Row by row, four bytes a pixel, as Lit reads it: pixel (10, 2) starts at (2 x 240 +
            // 10) x 4 = 1960.
            for (int k = 0; k < 4; ++k) picture.rgba[(size_t(y) * W + size_t(x)) * 4 + size_t(k)] = p[k];
        }
    Engine::ScreenCapture::WritePng(file, W, H, picture.rgba);
    return picture;
}

TEST(BendTextDrawTest, TheEndsOfABentLabelAreDrawnLowerThanItsMiddle) {
    if (!Engine::Font::Default()) GTEST_SKIP() << "no UI font";
    const Picture bent = Draw(true, "bend_text.png");
    if (bent.rgba.empty()) GTEST_SKIP() << "no OpenGL context";
    const Picture plain = Draw(false, "bend_text_plain.png");
    // Bands of a fifth of the text's width at both ends and in the middle.
    auto bands = [](const Picture& p, float& left, float& middle, float& right) {
        const auto [lo, hi] = p.Extent();
        // With text from column 20 to 219, a fifth is 39 and the centre 119: the bands are 20-58,
        // 100-137 and 180-219. The right one ends at hi + 1 because hi is itself lit and MeanRow
        // excludes its end.
        const int fifth = std::max(1, (hi - lo) / 5), centre = (lo + hi) / 2;
        left = p.MeanRow(lo, lo + fifth);
        middle = p.MeanRow(centre - fifth / 2, centre + fifth / 2);
        right = p.MeanRow(hi - fifth, hi + 1);
    };
    float leftBent, middleBent, rightBent, leftPlain, middlePlain, rightPlain;
    bands(bent, leftBent, middleBent, rightBent);
    bands(plain, leftPlain, middlePlain, rightPlain);
    // An empty band gives -1, and a middle of -1 would let nearly any end row pass the comparisons
    // below, so these must come first.
    ASSERT_GT(leftBent, 0);
    ASSERT_GT(rightBent, 0);
    ASSERT_GT(middleBent, 0);
    // Rows grow downwards.
    EXPECT_GT(leftBent, middleBent + 5);
    EXPECT_GT(rightBent, middleBent + 5);
    EXPECT_NEAR(leftPlain, middlePlain, 3.0f);
    EXPECT_NEAR(rightPlain, middlePlain, 3.0f);
}

}  // namespace
