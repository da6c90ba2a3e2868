// The confirmation dialog drawn in an offscreen window over the cleared screen.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <array>
#include <cstdlib>
#include <filesystem>

#include "engine/assets/Assets.h"
#include "engine/l10n/Localization.h"
#include "engine/scene/Runtime.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UITestDriver.h"
#include "framework/UI/ConfirmationPanel/ConfirmationPanel.h"

namespace {

// Holds the picture as four bytes a pixel, row after row from the top left. At drops the alpha and
// checks no bounds, so x and y must lie inside the picture. With a width of 100, pixel (4, 4)
// starts at byte (4 * 100 + 4) * 4 = 1616.
struct Png {
    int w = 0, h = 0;
    std::vector<unsigned char> px;
    std::array<int, 3> At(int x, int y) const {
        const unsigned char* p = &px[(static_cast<size_t>(y) * w + x) * 4];
        return {p[0], p[1], p[2]};
    }
};

// Compares each channel on its own, with the limit included: a difference of 4 passes and 5 fails.
bool Near(std::array<int, 3> a, std::array<int, 3> b, int tolerance = 4) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > tolerance) return false;
    return true;
}

}  // namespace

TEST(DialogScreenshot, ConfirmationDialogIsDrawn) {
    if (const char* root = std::getenv("ORB_ASSETS")) Engine::Assets::SetRoot(root);
    // Has to be set before the backend opens, because SDL picks its video driver when it starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Engine::Localization::SetLocale("de");
    std::string shot = (std::filesystem::current_path() / "confirmation_dialog.png").string();
    // Declared outside the block because the pixels are checked after the runtime and the window
    // are gone.
    glm::vec4 yes, no;
    {
        Engine::Runtime rt;
        Engine::SdlBackend backend;
        backend.SetFixedFrameTime(1.0 / 60.0);  // no frame depends on the machine's speed
        ASSERT_TRUE(backend.Open(rt));
        auto* ui = rt.CreateObject("UI");
        ui->AddComponent<Engine::RectTransform>();
        ui->AddComponent<Engine::Canvas>()->SetReferenceResolution({1080, 1920});
        auto* object = rt.Instantiate("UI/Panels/ConfirmationPanel", ui);
        ASSERT_TRUE(object);
        auto* panel = object->GetComponent<TQ::UI::ConfirmationPanel>();
        panel->Show("Kaufen für <sprite=0> 250?", "JA", [](bool) {}, Engine::Sprite::Find("UI/SpriteAtlas:crown"));
        // Only the third frame is given the file path, so the dialog has been stepped and drawn
        // twice before the picture is taken.
        for (int i = 0; i < 3; ++i) {
            rt.Step(backend.BeginFrame(rt));
            ASSERT_TRUE(backend.EndFrame(rt, i == 2 ? shot : ""));
        }
        Engine::UITestDriver driver(rt);
        yes = driver.ScreenRect("UI/ConfirmationPanel/Window/Confirm");
        no = driver.ScreenRect("UI/ConfirmationPanel/Window/Cancel");
        EXPECT_EQ(driver.Text("UI/ConfirmationPanel/Window/Cancel/Text"), "Nein");
        backend.Close();
    }
    Engine::Localization::Reset();
    Png img;
    int n = 0;
    // The final 4 forces four channels whatever the file holds, which is what At counts on; n only
    // receives the file's own number.
    unsigned char* data = stbi_load(shot.c_str(), &img.w, &img.h, &n, 4);
    ASSERT_TRUE(data);
    img.px.assign(data, data + static_cast<size_t>(img.w) * img.h * 4);
    stbi_image_free(data);

    auto bg = Engine::SdlBackend::BackgroundColor;
    // The screen behind the dialog keeps 40 percent of its brightness. Adding 0.5 before the cut
    // to int rounds: a channel of 0.5 gives 51.
    std::array<int, 3> dimmed{int(bg[0] * 255 * 0.4f + 0.5f), int(bg[1] * 255 * 0.4f + 0.5f), int(bg[2] * 255 * 0.4f + 0.5f)};
    EXPECT_TRUE(Near(img.At(4, 4), dimmed));
    // Samples four pixels in from the button's corner.
    EXPECT_TRUE(Near(img.At(int(yes.x + 4), int(yes.y + 4)), {0x3F, 0xA3, 0x4D}));
    EXPECT_TRUE(Near(img.At(int(no.x + 4), int(no.y + 4)), {0xC8, 0x45, 0x3B}));
    EXPECT_TRUE(Near(img.At(img.w / 2, int(yes.y) - 40), {0xF2, 0xEE, 0xE4}));
}
