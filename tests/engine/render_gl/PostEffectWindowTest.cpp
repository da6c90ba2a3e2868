// The window draws the main camera's post effect over its scene, at full size and at a
// lower resolution factor, with the UI on top. Screenshots post_effect_1.png, post_effect_05.png.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <array>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PostEffect.h"
#include "engine/scene/Runtime.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

// The outline program with a blue edge.
class BlueOutline : public Engine::PostEffect {
public:
    // Each call sets all the sheet's values again before the single full-screen draw, so the
    // result does not depend on what an earlier frame left in the sheet.
    void Render(Engine::PostEffectContext& context) override {
        Engine::PostEffectSheet& sheet = context.Sheet("Hidden/Vantel/Outline Post Process");
        sheet.SetFloat("_Scale", 1);
        sheet.SetColor("_Color", {0, 0, 1, 1});
        sheet.SetFloat("_DepthThreshold", 1.5f);
        sheet.SetFloat("_DepthNormalThreshold", 0.5f);
        sheet.SetFloat("_DepthNormalThresholdScale", 7);
        sheet.SetFloat("_NormalThreshold", 0.4f);
        // The inverse projection leads from clip space back to view space. It is taken from the
        // camera on each call, so it follows any change of the projection.
        sheet.SetMatrix("_ClipToView", glm::inverse(context.GetCamera().ProjectionMatrix()));
        context.BlitFullScreenTriangle(sheet, 0);
    }
};

// A decoded screenshot: three bytes per pixel, rows packed without padding, the top row first. An
// empty px means that no window opened or the picture could not be loaded.
struct Shot {
    int w = 0, h = 0;
    std::vector<unsigned char> px;
    std::array<int, 3> At(int x, int y) const {
        // Nothing checks the range, so callers make sure px is filled first. In a picture 200
        // wide, At(5, 100) starts at byte (100 * 200 + 5) * 3 = 60015.
        const unsigned char* p = &px[(static_cast<size_t>(y) * w + x) * 3];
        return {p[0], p[1], p[2]};
    }
};

// A lit green ball on red through the effect, and a white UI square in the top left corner.
Shot Draw(float factor, bool withEffect, const std::string& path) {
    Shot shot;
    {
        // The inner block ends the backend and then the runtime, in reverse order of declaration,
        // before the picture is read back from disk.
        Engine::Runtime rt;
        Engine::SdlBackend backend(200, 200);
        if (!backend.Open(rt)) return shot;
        auto* cam = rt.CreateObject("Camera");
        cam->transform().SetPosition({0, 0, -10});
        cam->AddComponent<Engine::Camera>()->SetBackgroundColor({1, 0, 0, 1});
        if (withEffect) cam->AddComponent<BlueOutline>();
        auto* ball = rt.CreateObject("Ball");
        ball->transform().SetLocalScale(glm::vec3(3.0f));
        ball->AddComponent<Engine::MeshFilter>()->SetSharedMesh(Engine::Mesh::Sphere());
        auto material = std::make_shared<Engine::Material>("Ball", "Lit/Color");
        material->SetColor("_Color", {0, 1, 0, 1});
        material->SetFloat("_Ambient", 1.0f);
        ball->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(material);
        auto* ui = rt.CreateObject("UI");
        ui->AddComponent<Engine::RectTransform>();
        ui->AddComponent<Engine::Canvas>()->SetReferenceResolution({200, 200});
        auto* square = rt.CreateObject("Square", ui);
        auto* rect = square->AddComponent<Engine::RectTransform>();
        // Anchors and pivot all sit in the parent's top left corner with y pointing up, so (10,
        // -10) moves the square right and down. With the reference resolution equal to the window
        // it covers pixels 10 to 30 both ways, and the test's sample at (20, 20) falls inside.
        rect->SetAnchorMin({0, 1});
        rect->SetAnchorMax({0, 1});
        rect->SetPivot({0, 1});
        rect->SetAnchoredPosition({10, -10});
        rect->SetSizeDelta({21, 21});
        square->AddComponent<Engine::Image>();
        // The factor is set before the first frame, so none of the three is begun at another
        // setting.
        rt.Platform().ScalableBuffers().ResizeBuffers(factor, factor);
        for (int i = 0; i < 3; ++i) {
            rt.Step(backend.BeginFrame(rt));
            // Only the third frame is given the path, so the picture shows the scene after two
            // frames have already run.
            backend.EndFrame(rt, i == 2 ? path : "");
        }
        backend.Close();
    }
    int n = 0;
    // The last argument forces three channels whatever the file holds, which the indexing in At
    // relies on; n receives the file's own count and is not used.
    unsigned char* data = stbi_load(path.c_str(), &shot.w, &shot.h, &n, 3);
    if (!data) return shot;
    shot.px.assign(data, data + static_cast<size_t>(shot.w) * shot.h * 3);
    stbi_image_free(data);
    return shot;
}

// Blue is loose so that edge pixels blended with their neighbours still count, while Red is strict
// because the background must come through unchanged.
bool Blue(std::array<int, 3> c) { return c[2] > 150 && c[0] < 100 && c[1] < 100; }
bool Red(std::array<int, 3> c) { return c[0] > 240 && c[1] < 10 && c[2] < 10; }

// Blue pixels on the middle row between the left edge and the ball's middle.
int BlueOnTheWayIn(const Shot& s) {
    int blue = 0;
    for (int x = 0; x < s.w / 2; ++x) blue += Blue(s.At(x, s.h / 2));
    return blue;
}

}  // namespace

TEST(PostEffectWindow, TheMainCamerasEffectEdgesTheBallAtFullSizeAndScaledWithTheUIOnTop) {
    for (float factor : {1.0f, 0.5f}) {
        SCOPED_TRACE(factor);
        const std::string name = factor == 1.0f ? "post_effect_1.png" : "post_effect_05.png";
        Shot shot = Draw(factor, true, name);
        // An empty picture at either factor skips the rest of the test, the plain drawing below
        // included.
        if (shot.px.empty()) GTEST_SKIP() << "no window";
        EXPECT_GE(BlueOnTheWayIn(shot), 1) << "the ball's silhouette is edged";
        // The limit grows as the resolution falls: 4 pixels at factor 1, 8 at 0.5, where one drawn
        // pixel covers two of the window's.
        EXPECT_LE(BlueOnTheWayIn(shot), int(4 / factor)) << "only at the silhouette";
        EXPECT_TRUE(Red(shot.At(5, 100))) << "the background away from the ball stays";
        auto middle = shot.At(100, 100);
        EXPECT_GT(middle[1], 200);
        EXPECT_LT(middle[0] + middle[2], 40) << "inside the ball nothing is edged";
        auto ui = shot.At(20, 20);
        // Pure white sums to 765, so 720 leaves little room for any tint.
        EXPECT_GT(ui[0] + ui[1] + ui[2], 720) << "the UI is drawn after the effect";
    }
    Shot plain = Draw(1.0f, false, "post_effect_none.png");
    // Without this check a shot of width 0 would give a blue count of 0 and pass the next line
    // with no picture at all.
    ASSERT_FALSE(plain.px.empty());
    // The same scene without the effect has no blue on that row, so the blue counted above comes
    // from the outline.
    EXPECT_EQ(BlueOnTheWayIn(plain), 0);
}
