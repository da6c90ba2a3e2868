// The attack, fighting, planning, nuke, result, reward and inspection-offer screens, the gameplay log and a plane of the game scene in an
// offscreen window, filled by the screenshot mode, in English and Russian, portrait 540x960
// and landscape 960x540: every text fits its box and every glyph is in its font (Cyrillic
// included), every sprite tag names an atlas cell, every widget lies inside the window, and
// the buttons are drawn in their colours. The pictures are written beside the test
// (screen_<screen>_<locale>_<size>.png).
#include <gtest/gtest.h>
#include <stb_image.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/LogOutput.h"
#include "engine/io/DataDirectory.h"
#include "engine/l10n/Localization.h"
#include "engine/scene/Runtime.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/UITestDriver.h"
#include "framework/SaveSystem/SaveLoad/SaveLoad.h"
#include "framework/SaveSystem/SaveManager.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "framework/UI/Base/UIService.h"
#include "gameplay/Services/ScreensServices.h"
#include "screens/ScreenshotMode/ScreenshotMode.h"
#include "world/Countries/CountryExceptor.h"
#include "world/Units/UnitLoader.h"
#include "support/TempDir.h"
#include "support/TestOrchestrator.h"
#include "support/TutorialsDone.h"

namespace {

struct Group {
    const char* screens;
    std::vector<const char*> roots;
    // Frames before the shot: the HUD's side bars slide in.
    int frames = 3;
};

// The grid first: it only shows on a start without a chosen country.
const Group kGroups[] = {
    {"select_country", {"UI/Content/SelectCountryPanel"}, 10},
    {"hud", {"UI/Content/MainPanel", "UI/Content/Top/TopPanel", "UI/Content/Top/CountryPanel", "UI/Content/Top/GameplayLogPanel", "UI/Content/PlanModePanel"}, 120},
    {"fighting", {"UI/Content/AttackPanel", "UI/Content/FightingPanel"}},
    {"planning", {"UI/Content/PlanningPanel"}},
    {"nuke", {"UI/Content/NukePanel"}},
    {"win", {"UI/Content/WinLosePanel"}},
    {"lose", {"UI/Content/WinLosePanel"}},
    {"rewards", {"UI/Content/RewardListPanel"}},
    {"inspection", {"UI/Content/InspectionOfferPanel"}},
    // The log fades in over a second.
    {"log", {"UI/Content/Top/GameplayLogPanel"}, 90},
    // A plane grows in over half a second.
    {"plane", {}, 45},
};

const char* kAllRoots[] = {"UI/Content/AttackPanel",       "UI/Content/FightingPanel", "UI/Content/PlanningPanel",   "UI/Content/NukePanel",
                           "UI/Content/WinLosePanel",      "UI/Content/RewardListPanel", "UI/Content/SelectCountryPanel", "UI/Content/MainPanel",
                           "UI/Content/Top/TopPanel",      "UI/Content/Top/CountryPanel", "UI/Content/Top/GameplayLogPanel", "UI/Content/PlanModePanel",
                           "UI/Content/InspectionOfferPanel"};

struct Png {
    int w = 0, h = 0;
    std::vector<unsigned char> px;
    explicit Png(const std::string& file) {
        int n = 0;
        unsigned char* data = stbi_load(file.c_str(), &w, &h, &n, 4);
        if (data) px.assign(data, data + static_cast<size_t>(w) * h * 4);
        stbi_image_free(data);
    }
    std::array<int, 3> At(int x, int y) const {
        const unsigned char* p = &px[(static_cast<size_t>(y) * w + x) * 4];
        return {p[0], p[1], p[2]};
    }
};

bool Near(std::array<int, 3> a, std::array<int, 3> b, int tolerance) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > tolerance) return false;
    return true;
}

// What the screen shows of one panel: texts that fit, glyphs that exist, widgets on screen.
void CheckPanel(Engine::GameObject& root, glm::vec2 window, const std::string& where) {
    auto atlas = Engine::SpriteAtlas::Default();
    for (auto* graphic : root.GetComponentsInChildren<Engine::Graphic>(false)) {
        auto* rect = graphic->Rect();
        if (!rect) continue;
        const std::string path = where + " " + graphic->gameObject()->Path();
        for (glm::vec2 corner : rect->ScreenCorners()) {
            EXPECT_TRUE(corner.x >= -1 && corner.y >= -1 && corner.x <= window.x + 1 && corner.y <= window.y + 1)
                << path << " reaches " << corner.x << ", " << corner.y;
        }
        auto* label = dynamic_cast<Engine::Label*>(graphic);
        if (!label || label->Text().empty()) continue;
        const auto& layout = label->Layout();
        if (label->Wrap()) EXPECT_LE(layout.size.y, rect->Rect().w + 0.5f) << path << " \"" << label->Text() << "\" needs more lines";
        else EXPECT_LE(layout.size.x, rect->Rect().z + 0.5f) << path << " \"" << label->Text() << "\" is wider than its box";
        const std::string plain = label->PlainText();
        for (size_t i = 0; i < plain.size();) {
            char32_t c = Engine::Font::NextCodepoint(plain, i);
            if (c > ' ') {
                EXPECT_TRUE(label->GetFont()->HasGlyph(c)) << path << " has no glyph U+" << std::hex << unsigned(c);
            }
        }
        for (const auto& run : label->Runs()) {
            if (run.kind == Engine::TextRun::Kind::Sprite) {
                EXPECT_TRUE(atlas->Get(run.sprite)) << path << " <sprite=" << run.sprite << ">";
            }
        }
    }
}

void Shoot(int width, int height, const char* locale, const std::filesystem::path& out) {
    TestSupport::TempDir temp("orb-screens-shots");
    Engine::DataDirectory::Set(temp.Path());
    // The scene starts in the language: the grid's tiles take their names once.
    ASSERT_TRUE(Engine::Localization::SetLocale(locale));
    Engine::Runtime rt;
    Engine::SdlBackend backend(width, height);
    backend.SetFixedFrameTime(1.0 / 60.0);
    ASSERT_TRUE(backend.Open(rt));
    ASSERT_TRUE(rt.LoadBuildScenes());
    ASSERT_TRUE(TestSupport::StoreTutorialsDone());
    TestSupport::CreateOrchestrator(rt);
    ASSERT_TRUE(rt.LoadScene(1));
    auto frames = [&](int n, const std::string& shot = "") {
        for (int i = 0; i < n; ++i) {
            rt.Step(backend.BeginFrame(rt));
            ASSERT_TRUE(backend.EndFrame(rt, i == n - 1 ? shot : ""));
        }
    };
    frames(2);
    auto* systems = rt.FindObjectOfType<SystemHandler>();
    ASSERT_NE(systems, nullptr);
    auto* ui = systems->GetSystemOfType<TQ::UI::UIService>()->GetActiveContainer();
    ASSERT_NE(ui, nullptr);
    Engine::UITestDriver driver(rt);
    const glm::vec2 window(width, height);
    {
        for (const auto& group : kGroups) {
            for (const char* root : kAllRoots) driver.Find(root)->SetActive(false);
            // The grid is up from the first start; its screen comes before the HUD's hides it.
            if (std::string_view(group.screens) == "select_country") driver.Find("UI/Content/SelectCountryPanel")->SetActive(true);
            const auto* fixture = TQ::UI::ScreenshotMode::Find(group.screens);
            ASSERT_NE(fixture, nullptr) << group.screens;
            TQ::UI::ScreenshotMode::Scene scene{rt, *ui, *systems};
            (*fixture)(scene);
            const std::string name = group.screens;
            const std::string file =
                (out / ("screen_" + name + "_" + locale + "_" + std::to_string(width) + "x" + std::to_string(height) + ".png")).string();
            frames(group.frames, file);
            const std::string where = std::string(group.screens) + " " + locale + " " + std::to_string(width) + "x" + std::to_string(height);
            for (const char* root : group.roots) {
                ASSERT_TRUE(driver.Active(root)) << where << " " << root;
                CheckPanel(*driver.Find(root), window, where);
            }
            // The screens are drawn: a button's face in its colour.
            Png png(file);
            ASSERT_EQ(png.w, width);
            struct Face {
                const char* path;
                std::array<int, 3> color;
            };
            std::vector<Face> faces;
            if (name == "fighting") faces = {{"UI/Content/AttackPanel/Attack", {0xD9, 0x43, 0x3B}}, {"UI/Content/FightingPanel/Reinforce", {0x3F, 0x7F, 0xD9}}};
            if (name == "planning" || name == "rewards") faces = {{name == "planning" ? "UI/Content/PlanningPanel/Approve" : "UI/Content/RewardListPanel/Window/Get", {0x3F, 0xA3, 0x4D}}};
            if (name == "nuke") faces = {{"UI/Content/NukePanel/Launch", {0xD9, 0x43, 0x3B}}};
            // The offer's wallet is short of the price: the ad button is the live one.
            if (name == "inspection") faces = {{"UI/Content/InspectionOfferPanel/Ad", {0x3F, 0x7F, 0xD9}}};
            for (const auto& face : faces) {
                glm::vec4 r = driver.ScreenRect(face.path);
                // Just inside the left edge, halfway up the face (above its shadow).
                auto px = png.At(int(r.x + r.z * 0.04f), int(r.y + r.w * 0.3f));
                EXPECT_TRUE(Near(px, face.color, 14)) << where << " " << face.path << ": " << px[0] << "," << px[1] << "," << px[2];
            }
        }
    }
    backend.Close();
}

}  // namespace

// One window per test: each test runs in its own process under ctest.
class BattleScreensScreenshots : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* root = std::getenv("ORB_ASSETS")) Engine::Assets::SetRoot(root);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        Engine::LogOutput::SetConsole(false);
    }
    void TearDown() override {
        Engine::Localization::Reset();
        Engine::LogOutput::SetConsole(true);
    }
};

// Each screen's fixture fills it once per scene (the calendar and the log add up), so one scene per language.
TEST_F(BattleScreensScreenshots, Portrait540x960InEnglish) { Shoot(540, 960, "en", std::filesystem::current_path()); }

TEST_F(BattleScreensScreenshots, Portrait540x960InRussian) { Shoot(540, 960, "ru", std::filesystem::current_path()); }

TEST_F(BattleScreensScreenshots, Landscape960x540InEnglish) { Shoot(960, 540, "en", std::filesystem::current_path()); }

TEST_F(BattleScreensScreenshots, Landscape960x540InRussian) { Shoot(960, 540, "ru", std::filesystem::current_path()); }
