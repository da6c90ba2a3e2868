// The settings panel of the game scene in an offscreen window, opened through the settings
// button: the sound group with its indented members and the marks, in English and Russian
// (settings_en.png, settings_ru.png).
#include <gtest/gtest.h>
#include <stb_image.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "engine/assets/Assets.h"
#include "engine/io/DataDirectory.h"
#include "engine/input/Input.h"
#include "engine/l10n/Localization.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Runtime.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITestDriver.h"
#include "framework/SaveSystem/SaveLoad/SaveLoad.h"
#include "framework/SaveSystem/SaveManager.h"
#include "framework/UI/Settings/SettingsItemPanel.h"
#include "support/TempDir.h"
#include "support/TestOrchestrator.h"

namespace {

struct Png {
    int w = 0, h = 0;
    std::vector<unsigned char> px;
    bool Load(const std::string& path) {
        int n = 0;
        // Asking for four channels makes every pixel four bytes whatever the file holds, and At
        // counts on that. The file's own channel count lands in n and is not used.
        unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
        if (!data) return false;
        px.assign(data, data + static_cast<size_t>(w) * h * 4);
        // The pixels were copied into px, so the decoder's buffer can be released here.
        stbi_image_free(data);
        return true;
    }
    std::array<int, 3> At(int x, int y) const {
        // Rows follow one another from the top: in an image 10 wide, pixel (2, 1) starts at byte
        // (1 * 10 + 2) * 4 = 48. The point must lie inside the image.
        const unsigned char* p = &px[(static_cast<size_t>(y) * w + x) * 4];
        return {p[0], p[1], p[2]};
    }
};

// A pixel of the check mark's green inside the rectangle.
bool HasMarkGreen(const Png& img, glm::vec4 r) {
    // The rectangle holds x, y, width and height, so r.w is its height. Each channel may differ by
    // up to 11, which for red (0x2E, or 46) allows 35 to 57 and absorbs smoothing at the edges of
    // the mark.
    for (int y = int(r.y); y < int(r.y + r.w); ++y)
        for (int x = int(r.x); x < int(r.x + r.z); ++x) {
            auto c = img.At(x, y);
            if (std::abs(c[0] - 0x2E) < 12 && std::abs(c[1] - 0xA0) < 12 && std::abs(c[2] - 0x43) < 12) return true;
        }
    return false;
}

glm::vec4 ScreenRect(Engine::GameObject& o) {
    // Taking the smallest and largest of all four corners gives the same rectangle whatever order
    // they come in.
    auto c = Engine::RectTransform::Of(&o)->ScreenCorners();
    glm::vec2 lo = glm::min(glm::min(c[0], c[1]), glm::min(c[2], c[3]));
    glm::vec2 hi = glm::max(glm::max(c[0], c[1]), glm::max(c[2], c[3]));
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace

TEST(SettingsScreenshot, TheGroupWithIndentedMembersAndMarksInEnglishAndRussian) {
    if (const char* root = std::getenv("ORB_ASSETS")) Engine::Assets::SetRoot(root);
    // Must be set before the backend opens, as SDL picks its video driver then.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    TestSupport::TempDir temp("orb-settings-shots");
    Engine::DataDirectory::Set(temp.Path());
    // One member off: its mark is hidden and so is the header's.
    Engine::Prefs::SetInt("Planet_SETTING", 0);
    Engine::Localization::SetLocale("en");
    // The pictures go to the working directory, not the temporary one, so they outlast the test.
    const auto out = std::filesystem::current_path();
    struct Shot {
        const char* locale;
        const char* file;
        const char* title;
        const char* member;
    };
    const Shot shots[] = {{"en", "settings_en.png", "Settings", "Planet Sounds"}, {"ru", "settings_ru.png", "Настройки", "Звуки планеты"}};
    // Declared outside the block because the pictures are checked after the runtime and its rows
    // are gone.
    std::map<std::string, glm::vec4> rects;
    {
        Engine::Runtime rt;
        Engine::SdlBackend backend;
        ASSERT_TRUE(backend.Open(rt));
        ASSERT_TRUE(rt.LoadBuildScenes());
        TestSupport::CreateOrchestrator(rt);
        ASSERT_TRUE(rt.LoadScene(1));
        auto frames = [&](int n, const std::string& shot = "") {
            for (int i = 0; i < n; ++i) {
                rt.Step(backend.BeginFrame(rt));
                // Only the last of the n frames is saved, so a change has the earlier ones to
                // settle.
                ASSERT_TRUE(backend.EndFrame(rt, i == n - 1 && !shot.empty() ? (out / shot).string() : ""));
            }
        };
        frames(3);
        Engine::UITestDriver driver(rt);
        glm::vec4 button = driver.ScreenRect("UI/Content/SettingsButton");
        glm::vec2 at{button.x + button.z / 2, button.y + button.w / 2};
        Engine::Input::InjectPointerMove(at);
        Engine::Input::InjectPointerDown(0, at);
        // Press and release fall in separate frames, so the interface sees the button held and
        // then let go, as with a real click.
        frames(1);
        Engine::Input::InjectPointerUp(0, at);
        frames(1);
        ASSERT_TRUE(driver.Active("UI/Content/SettingsPanel"));
        for (const Shot& s : shots) {
            Engine::Localization::SetLocale(s.locale);
            // Texts are looked up again after a change of language and arrive on a later frame,
            // hence four frames before the picture counts.
            frames(4, s.file);
            EXPECT_EQ(driver.Text("UI/Content/SettingsPanel/Window/Title"), s.title);
            bool found = false;
            for (auto* row : rt.FindObjectsOfType<TQ::UI::SettingsItemPanel>(true)) {
                if (row->Key() != "Planet") continue;
                for (auto* c : row->gameObject()->Children())
                    if (c->Name() == "Name") found = c->GetComponent<Engine::Label>()->Text() == s.member;
            }
            EXPECT_TRUE(found) << s.locale;
        }
        for (auto* row : rt.FindObjectsOfType<TQ::UI::SettingsItemPanel>(true))
            for (auto* c : row->gameObject()->Children()) {
                if (c->Name() != "Icon" && c->Name() != "Box") continue;
                // Measured once, after the last language, and used for both pictures: icons and
                // boxes must stand in the same place in English and Russian.
                rects[row->Key() + "/" + c->Name()] = ScreenRect(*c);
            }
        backend.Close();
    }
    Engine::Localization::Reset();
    for (const Shot& s : shots) {
        Png img;
        ASSERT_TRUE(img.Load((out / s.file).string())) << s.file;
        // Marks on the switches that are on, none on the header of a group with a member off.
        for (const char* key : {"UISound", "Music", "Graphics"}) EXPECT_TRUE(HasMarkGreen(img, rects[std::string(key) + "/Box"])) << key << " " << s.file;
        for (const char* key : {"Planet", "Sound"}) EXPECT_FALSE(HasMarkGreen(img, rects[std::string(key) + "/Box"])) << key << " " << s.file;
    }
    // Members stand indented under their header; the ungrouped switch does not.
    EXPECT_GT(rects["Music/Icon"].x, rects["Sound/Icon"].x + 40);
    EXPECT_EQ(rects["Graphics/Icon"].x, rects["Sound/Icon"].x);
    // Screen y grows downwards, so a smaller value means higher up: the header above its first
    // member, the group above the graphics switch.
    EXPECT_LT(rects["Sound/Icon"].y, rects["UISound/Icon"].y);
    EXPECT_LT(rects["Planet/Icon"].y, rects["Graphics/Icon"].y);
}
