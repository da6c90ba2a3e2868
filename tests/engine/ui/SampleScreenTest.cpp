// The sample screen template: built headless from its file, and drawn in an offscreen window.
#include <stb_image.h>

#include <array>
#include <cstdlib>
#include <filesystem>

#include "UITestFixture.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/sdl/UIImGuiRenderer.h"
#include "engine/ui/Slider.h"

using namespace Engine;

namespace {
// Checks one screen template in two ways. The first test builds it without drawing, finds its
// widgets by path, drives them and measures their layout; the second steps three frames in an
// offscreen window, saves the last as a PNG and samples its pixels where the widgets' rects say
// they are. The shared event system and screen are reset before and after each test, so neither
// inherits state from another.
const char* kDialog = "SampleScreen/Dialog/Body";

class SampleScreen : public ::testing::Test {
protected:
    void SetUp() override {
        UIEventSystem::Instance().Reset();
        UIScreen::Reset();
    }
    void TearDown() override {
        UIEventSystem::Instance().Reset();
        UIScreen::Reset();
    }
    std::string Path(const std::string& rel) const { return std::string(kDialog) + "/" + rel; }
};

struct Png {
    int w = 0, h = 0;
    std::vector<unsigned char> px;
    // Four bytes a pixel with alpha left out; nothing checks the range. In a 540-wide image, (4,
    // 950) starts at byte (950 * 540 + 4) * 4 = 2052016.
    std::array<int, 3> At(int x, int y) const {
        const unsigned char* p = &px[(static_cast<size_t>(y) * w + x) * 4];
        return {p[0], p[1], p[2]};
    }
};

// Asks for four channels whatever the file holds, as At relies on that. A file that cannot be
// opened gives 0 x 0 and no pixels, which the size asserts catch before At indexes them.
Png Load(const std::string& path) {
    Png img;
    int n = 0;
    unsigned char* data = stbi_load(path.c_str(), &img.w, &img.h, &n, 4);
    if (data) {
        img.px.assign(data, data + static_cast<size_t>(img.w) * img.h * 4);
        stbi_image_free(data);
    }
    return img;
}

bool Near(std::array<int, 3> a, std::array<int, 3> b, int tolerance = 3) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > tolerance) return false;
    return true;
}

// 0xF2C14E gives {242, 193, 78}.
std::array<int, 3> Hex(unsigned rgb) { return {int(rgb >> 16 & 255), int(rgb >> 8 & 255), int(rgb & 255)}; }
}  // namespace

TEST_F(SampleScreen, TemplateBuildsWorkingWidgets) {
    Runtime rt;
    UIScreen::SetSize(glm::vec2(1080, 1920));
    ASSERT_TRUE(rt.Instantiate("UI/SampleScreen"));
    UITestDriver driver(rt);
    driver.PumpFrames(1);

    auto* slider = driver.Find(Path("Amount"))->GetComponent<Slider>();
    ASSERT_TRUE(slider);
    EXPECT_EQ(slider->Value(), 4);
    ASSERT_TRUE(slider->FillRect());
    EXPECT_EQ(slider->FillRect()->gameObject()->Name(), "Fill");
    driver.SetSlider(Path("Amount"), 7);
    EXPECT_EQ(slider->Value(), 7);

    EXPECT_FLOAT_EQ(driver.Fill(Path("Progress/Fill")), 0.65f);
    EXPECT_EQ(driver.SpriteName(Path("Item/Icon")), "factory");
    EXPECT_EQ(driver.Text(Path("Buttons/Yes")), "YES");

    auto* yes = driver.Find(Path("Buttons/Yes"))->GetComponent<Button>();
    ASSERT_TRUE(yes);
    EXPECT_EQ(yes->TargetGraphic(), yes->GetComponent<Image>());
    int answers = 0;
    yes->onClick.Add([&] { ++answers; });
    EXPECT_TRUE(driver.Click(Path("Buttons/Yes")));
    EXPECT_EQ(answers, 1);

    // The button row splits its width between the two buttons.
    glm::vec4 no = driver.ScreenRect(Path("Buttons/No")), ok = driver.ScreenRect(Path("Buttons/Yes"));
    EXPECT_NEAR(no.z, ok.z, 0.01f);
    EXPECT_NEAR(ok.x - (no.x + no.z), 40.0f, 0.01f);
    // 904 - 100 leaves 804 inside; less the gap of 40, each button is 382 wide.
    EXPECT_NEAR(no.z + ok.z + 40.0f, 904.0f - 100.0f, 0.01f);
}

TEST_F(SampleScreen, DrawnInAWindow) {
    // Must come before Open, since SDL picks its video driver when video starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string shot = (std::filesystem::current_path() / "ui_sample_screen.png").string();
    glm::vec4 yes, fill, dialog;
    {
        Runtime rt;
        SdlBackend backend;
        backend.SetFixedFrameTime(1.0 / 60.0);  // no frame depends on the machine's speed
        ASSERT_TRUE(backend.Open(rt));
        ASSERT_TRUE(rt.Instantiate("UI/SampleScreen"));
        UITestDriver driver(rt);
        for (int i = 0; i < 3; ++i) {
            rt.Step(backend.BeginFrame(rt));
            ASSERT_TRUE(backend.EndFrame(rt, i == 2 ? shot : ""));
        }
        // Read while the runtime and its widgets still live; the block's end destroys them.
        yes = driver.ScreenRect(Path("Buttons/Yes"));
        fill = driver.ScreenRect(Path("Progress/Fill"));
        dialog = driver.ScreenRect("SampleScreen/Dialog");
        backend.Close();
    }
    EXPECT_GE(UIImGuiRenderer::TextureCount(), 3);  // the font, the atlas, the white texel
    Png img = Load(shot);
    ASSERT_EQ(img.w, 540);
    ASSERT_EQ(img.h, 960);

    auto bg = SdlBackend::BackgroundColor;
    // The + 0.5 makes int() round to the nearest value instead of cutting off.
    std::array<int, 3> dimmed{int(bg[0] * 255 * 0.55f + 0.5f), int(bg[1] * 255 * 0.55f + 0.5f), int(bg[2] * 255 * 0.55f + 0.5f)};
    EXPECT_TRUE(Near(img.At(4, 950), dimmed));
    // The dialog's border, the Yes button, and the progress bar filled to 65%.
    EXPECT_TRUE(Near(img.At(int(dialog.x + 2), int(dialog.y + dialog.w / 2)), Hex(0xF2C14E)));
    EXPECT_TRUE(Near(img.At(int(yes.x + 6), int(yes.y + 6)), Hex(0x2EA043)));
    int fy = int(fill.y + fill.w / 2);
    // The rect spans the whole bar, filled or not, so 0.6 of its width lies inside the 65% and 0.7
    // just beyond.
    EXPECT_TRUE(Near(img.At(int(fill.x + fill.z * 0.6f), fy), Hex(0x3FCF5A)));
    EXPECT_TRUE(Near(img.At(int(fill.x + fill.z * 0.7f), fy), Hex(0x101826)));
    // The button's caption is drawn over it.
    int caption = 0;
    // The button's green is far from white, so it adds nothing to the count.
    for (int y = int(yes.y); y < int(yes.y + yes.w); ++y)
        for (int x = int(yes.x); x < int(yes.x + yes.z); ++x)
            if (Near(img.At(x, y), {255, 255, 255}, 10)) ++caption;
    EXPECT_GT(caption, 50);
}
