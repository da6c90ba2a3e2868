// The banner in the shipped scenes, headless, in a process of its own: a 540x960 screen with
// a 30 px bottom inset, the start-up answered, the game scene shows the banner at start and
// lifts the UI content above the inset plus the banner; neither a fresh player's country
// choice nor the HUD after the approval has a button under the banner.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <glm/glm.hpp>

#include "engine/assets/Assets.h"
#include "engine/core/LogCapture.h"
#include "engine/core/LogOutput.h"
#include "engine/io/DataDirectory.h"
#include "engine/l10n/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIScreen.h"
#include "engine/ui/UITestDriver.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "gameplay/Controllers/PlayerCountryHandler.h"
#include "support/OwnProcess.h"
#include "support/TempDir.h"

using TestSupport::Findings;
using TestSupport::InOwnProcess;

namespace {

constexpr const char* Form = "Startup/Canvas/ConsentForm";
constexpr const char* Strip = "VostrandAdsWork/AdCanvas/SafeArea/Banner";

glm::vec4 RectOf(Engine::GameObject* o) {
    auto* r = Engine::RectTransform::Of(o);
    if (!r) return glm::vec4(0);
    auto c = r->ScreenCorners();
    glm::vec2 lo = glm::min(glm::min(c[0], c[1]), glm::min(c[2], c[3]));
    glm::vec2 hi = glm::max(glm::max(c[0], c[1]), glm::max(c[2], c[3]));
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool Overlap(glm::vec4 a, glm::vec4 b) {
    return a.x < b.x + b.z && b.x < a.x + a.z && a.y < b.y + b.w && b.y < a.y + a.w;
}

std::string PathOf(Engine::GameObject* o) {
    std::string path = o->Name();
    for (auto* p = o->Parent(); p; p = p->Parent()) path = p->Name() + "/" + path;
    return path;
}

// Every button on screen in the game's UI that the banner covers; also counts those seen.
std::string ButtonsUnder(Engine::Runtime& runtime, glm::vec4 banner, int& seen) {
    std::string out;
    seen = 0;
    for (auto* button : runtime.FindObjectsOfType<Engine::Button>()) {
        Engine::GameObject* o = button->gameObject();
        if (PathOf(o).rfind("UI/", 0) != 0) continue;
        ++seen;
        if (Overlap(RectOf(o), banner)) out += PathOf(o) + "\n";
    }
    return out;
}

}  // namespace

TEST(BannerRoom, TheGameShowsTheBannerAtStartAndKeepsEveryButtonClearOfIt) {
    TestSupport::TempDir temp("orb-banner-room");
    std::string run = InOwnProcess([&](Findings& f) {
        Engine::LogOutput::SetConsole(false);
        Engine::UIScreen::SetSize(glm::vec2(540, 960));
        Engine::UIScreen::SetSafeArea(glm::vec4(0, 30, 540, 930));
        Engine::Assets::SetRoot(std::getenv("ORB_ASSETS") ? std::getenv("ORB_ASSETS") : ORB_SOURCE_ASSETS);
        Engine::Assets::ClearCache();
        Engine::DataDirectory::Set(temp.Path());
        Engine::Localization::SetLocale("en");
        Engine::LogCapture log;
        Engine::Runtime runtime;
        Engine::UITestDriver driver{runtime};
        f.Expect(runtime.LoadBuildScenes() && runtime.LoadSceneNow(0), "the start-up scene did not load");
        driver.PumpFrames(5);
        f.Expect(driver.Click(std::string(Form) + "/AcceptAll"), "\"Accept all\" took no click");
        // The local mediation fills the banner a few seconds in.
        driver.PumpFrames(300);
        f.Expect(runtime.ActiveScene().Name() == "Game", "the game scene was not entered");
        if (runtime.ActiveScene().Name() != "Game") return;

        f.Expect(driver.Active(Strip), "no banner on screen at the start of the game");
        const glm::vec4 banner = driver.ScreenRect(Strip);
        // 150 units of a 1080x1920 canvas on 540x960: 75 px, above nothing but the screen's edge.
        f.Expect(std::abs(banner.w - 75) < 0.5f && std::abs(banner.z - 540) < 0.5f, "the banner strip is not 540x75 px");
        auto* content = Engine::RectTransform::Of(runtime.Find("UI/Content"));
        f.Expect(content != nullptr, "no content rectangle");
        if (!content) return;
        const float expected = 30.0f / 960.0f + 75.0f / 960.0f;
        f.Expect(std::abs(content->AnchorMin().y - expected) < 1e-5f && content->AnchorMin().x == 0,
                 "the content's lower anchor is " + std::to_string(content->AnchorMin().y) + ", not " + std::to_string(expected));
        f.Expect(content->AnchorMax() == glm::vec2(1, 1) && content->SizeDelta() == glm::vec2(0, 0), "the content does not reach the top");

        // A fresh player: the country choice.
        f.Expect(driver.Active("UI/Content/SelectCountryPanel"), "no country choice for a fresh player");
        int seen = 0;
        std::string covered = ButtonsUnder(runtime, banner, seen);
        f.Expect(covered.empty(), "under the banner on the country choice:\n" + covered);
        f.Expect(seen >= 3, "too few buttons on the country choice: " + std::to_string(seen));

        // Approved: the HUD.
        auto* systems = runtime.FindObjectOfType<SystemHandler>();
        auto* player = systems ? SystemHandlerExtension::GetEntitySystemComponent<TQ::Gameplay::Controllers::PlayerCountryHandler>(*systems)
                               : nullptr;
        f.Expect(player != nullptr, "no player country handler");
        if (!player) return;
        player->SelectCountryByKey("DE");
        driver.PumpFrames(2);
        f.Expect(driver.Click("UI/Content/SelectCountryPanel/Footer/Approve"), "the approve button took no click");
        driver.PumpFrames(30);
        f.Expect(driver.Active("UI/Content/MainPanel"), "no HUD after the approval");
        covered = ButtonsUnder(runtime, banner, seen);
        f.Expect(covered.empty(), "under the banner on the HUD:\n" + covered);
        f.Expect(seen >= 5, "too few buttons on the HUD: " + std::to_string(seen));
    });
    EXPECT_EQ(run, "");
}
