// The economy screens of the game scene in an offscreen window at 540x960, in English and
// Russian, with example values: the region type panel, the factory panel (rows, power bar,
// boost timer), the local mediation's ad panel in the middle of its countdown,
// and the economy panel after a level was bought through its button. Every text fits its
// box, every glyph is in its font and every sprite tag names an atlas cell. The pictures are
// written beside the test (economy_<screen>_<locale>.png).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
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
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/SaveSystem/SaveLoad/SaveLoad.h"
#include "framework/SaveSystem/SaveManager.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "framework/UI/Base/UIService.h"
#include "gameplay/Controllers/PlayerCountryHandler.h"
#include "gameplay/Services/IEconomyUpgradePanel.h"
#include "gameplay/Services/IFactoryUpgradePanel.h"
#include "gameplay/Services/IRegionTypePanel.h"
#include "services/Ads/RewardADManager.h"
#include "support/TempDir.h"
#include "world/Countries/CountryExceptor.h"
#include "world/Planet/CountryHandler.h"
#include "world/Units/UnitLoader.h"
#include "support/TestOrchestrator.h"
#include "support/TutorialsDone.h"

using TQ::Gameplay::Services::RegionTypeData;
using TQ::Gameplay::Services::UpgradeData;

namespace {

// What the screen shows of one object: texts that fit, glyphs that exist, sprites in the atlas.
void CheckTexts(Engine::GameObject& root, const std::string& where) {
    auto atlas = Engine::SpriteAtlas::Default();
    for (auto* label : root.GetComponentsInChildren<Engine::Label>(false)) {
        if (label->Text().empty() || !label->Rect()) continue;
        const std::string path = where + " " + label->gameObject()->Path();
        const auto& layout = label->Layout();
        const glm::vec4 box = label->Rect()->Rect();
        if (label->Wrap() && layout.size.y > box.w + 0.5f) ADD_FAILURE() << path << " \"" << label->Text() << "\" needs more lines than its box";
        if (!label->Wrap() && layout.size.x > box.z + 0.5f) ADD_FAILURE() << path << " \"" << label->Text() << "\" is wider than its box";
        const std::string plain = label->PlainText();
        for (size_t i = 0; i < plain.size();) {
            char32_t c = Engine::Font::NextCodepoint(plain, i);
            if (c > ' ') EXPECT_TRUE(label->GetFont()->HasGlyph(c)) << path << " has no glyph U+" << std::hex << unsigned(c);
        }
        for (const auto& run : label->Runs())
            if (run.kind == Engine::TextRun::Kind::Sprite) EXPECT_TRUE(atlas->Get(run.sprite)) << path << " <sprite=" << run.sprite << ">";
    }
}

Engine::SpritePtr Icon(const std::string& name) { return Engine::Sprite::Find("UI/SpriteAtlas:" + name); }

void Shoot(const std::string& locale, const std::filesystem::path& out) {
    TestSupport::TempDir temp("orb-economy-shots");
    Engine::DataDirectory::Set(temp.Path());
    ASSERT_TRUE(Engine::Localization::SetLocale(locale));
    Engine::Runtime rt;
    Engine::SdlBackend backend(540, 960);
    backend.SetFixedFrameTime(1.0 / 60.0);
    ASSERT_TRUE(backend.Open(rt));
    ASSERT_TRUE(rt.LoadBuildScenes());
    ASSERT_TRUE(TestSupport::StoreTutorialsDone());
    // The start-up services over a consent answer of an earlier start, then the orchestrator.
    TestSupport::StoreConsent(Engine::ConsentChoices::All());
    TestSupport::CreateOrchestrator(rt, TestSupport::PlatformServices::Started);
    ASSERT_TRUE(rt.LoadScene(1));
    // Drawn frames (software GL is slow: only a few) and frames stepped without drawing.
    auto frames = [&](int n, const std::string& shot = "") {
        for (int i = 0; i < n; ++i) {
            rt.Step(backend.BeginFrame(rt));
            ASSERT_TRUE(backend.EndFrame(rt, i == n - 1 && !shot.empty() ? (out / shot).string() : ""));
        }
    };
    auto advance = [&](int n) {
        for (int i = 0; i < n; ++i) rt.Step(1.0 / 60.0);
    };
    frames(2);
    auto* systems = rt.FindObjectOfType<SystemHandler>();
    ASSERT_NE(systems, nullptr);
    auto* ui = systems->GetSystemOfType<TQ::UI::UIService>();
    auto* player = SystemHandlerExtension::GetEntitySystemComponent<TQ::Gameplay::Controllers::PlayerCountryHandler>(*systems);
    auto* countries = TQ::Gameplay::Planet::CountryHandler::From(systems);
    ASSERT_TRUE(ui && player && countries);
    // France as the player's country, approved through the country choice, so the planet
    // behind the panels shows it.
    Engine::UITestDriver driver(rt);
    player->SelectCountryByKey("FR");
    advance(2);
    ASSERT_TRUE(driver.Click("UI/Content/SelectCountryPanel/Footer/Approve"));
    ASSERT_EQ(player->PlayerCountry() ? player->PlayerCountry()->Key() : "", "FR");
    advance(240);
    // Nothing selected: the controllers leave the panels to the example values.
    countries->Deselect();
    advance(1);

    auto* typePanel = ui->GetElementByType<TQ::Gameplay::Services::IRegionTypePanel>();
    auto* factory = ui->GetElementByType<TQ::Gameplay::Services::IFactoryUpgradePanel>();
    auto* economy = ui->GetElementByType<TQ::Gameplay::Services::IEconomyUpgradePanel>();
    ASSERT_TRUE(typePanel && factory && economy);
    const std::string tag = "_" + locale + ".png";

    // The type choice for a region with a town hall, a farm and a barracks.
    typePanel->Show({{"EconomicRegionType", "<sprite=35><sprite=36>", 3}, {"FactoryRegionType", "<sprite=39>", 1}});
    frames(3, "economy_type_panel" + tag);
    CheckTexts(*rt.Find("UI/Content/RegionTypePanel"), locale);
    typePanel->Hide();

    // A factory region: a barracks at level 2, a tank factory to buy, an airfield too dear.
    std::vector<std::string> clicks;
    auto action = [&](int index, bool byAd) { clicks.push_back(std::to_string(index) + (byAd ? " ad" : " coins")); };
    factory->Initialize();
    factory->Show();
    factory->SetItems({UpgradeData(0, Icon("barracks"), "[Barracks]", 2, 10, "+8<sprite=31>/s", action, "LVL. 2", "272<sprite=0>", true),
                       UpgradeData(1, Icon("tank_factory"), "[TankFactory]", 0, 10, "+3<sprite=32>/s", action, "BUY", "640<sprite=0>", true),
                       UpgradeData(2, Icon("airfield"), "[Airfield]", 0, 10, "+1<sprite=33>/s", action, "BUY", "4.0K<sprite=0>", false)},
                      4.0f);
    factory->UpdatePower(120, 300);
    factory->SetAttackAvailable(true);
    factory->UpdateBoostButton("00:04:59", false);
    frames(3, "economy_factory_panel" + tag);
    EXPECT_EQ(driver.Text("UI/Content/FactoryUpgradePanel/Power/Bar/Text"), "120/300");
    EXPECT_EQ(driver.Text("UI/Content/FactoryUpgradePanel/Actions/Timer/Time"), "00:04:59");
    EXPECT_EQ(driver.Text("UI/Content/FactoryUpgradePanel/Row0/Income"), "+8<sprite=31>/s (x4)");
    CheckTexts(*rt.Find("UI/Content/FactoryUpgradePanel"), locale);
    factory->Hide();

    // The ad behind an army boost, two and a half seconds in.
    auto boost = std::make_shared<LumeGames::LumeAds::AdRequest>("army_boost");
    bool rewarded = false;
    boost->OnReward += [&] { rewarded = true; };
    TQ::SDK::RewardADManager::CallReward(boost);
    advance(148);
    frames(2, "economy_ad_countdown" + tag);
    const std::string ad = "VostrandAdsWork/AdCanvas/Advertisement";
    EXPECT_EQ(driver.Text(ad + "/Countdown/Seconds"), "3");
    CheckTexts(*rt.Find(ad), locale);
    advance(160);
    EXPECT_TRUE(rewarded);
    // The watched ad waits for the player's close.
    EXPECT_TRUE(driver.Click(ad + "/Close"));
    advance(2);
    EXPECT_FALSE(driver.Active(ad));

    // An economic region whose farm goes from level 2 to 3 through its upgrade button.
    int farm = 2;
    std::function<void()> fill;
    auto upgrade = [&](int index, bool byAd) {
        if (index == 1 && !byAd) ++farm;
        fill();
    };
    fill = [&] {
        economy->SetItems({UpgradeData(0, Icon("town_hall"), "[TownHall]", 3, 10, "+4.5<sprite=0>/s", upgrade, "LVL. 3", "491<sprite=0>", true),
                           UpgradeData(1, Icon("farm"), "[Farm]", farm, 10, "+" + std::to_string(farm) + "<sprite=0>/s", upgrade,
                                       "LVL. " + std::to_string(farm), "395<sprite=0>", true),
                           UpgradeData(2, Icon("mine"), "[Mine]", 0, 10, "+1<sprite=0>/s", upgrade, "BUY", "130<sprite=0>", true),
                           UpgradeData(3, Icon("oil_rig"), "[OilRig]", 0, 10, "+1<sprite=0>/s", upgrade, "BUY", "2.5K<sprite=0>", false)},
                          1.0f);
        economy->UpdateRegionIncome(std::to_string(7 + farm) + ".5<sprite=0>/s");
    };
    economy->Initialize();
    economy->Show();
    fill();
    economy->UpdateIncomeBoostButton("", true);
    frames(3);
    ASSERT_TRUE(driver.Click("UI/Content/EconomyUpgradePanel/Row1/Upgrade"));
    frames(3, "economy_economy_panel" + tag);
    EXPECT_EQ(farm, 3);
    EXPECT_EQ(driver.Text("UI/Content/EconomyUpgradePanel/Row1/Upgrade/Caption"), "LVL. 3");
    EXPECT_EQ(driver.Text("UI/Content/EconomyUpgradePanel/Header/Income"), "10.5<sprite=0>/s");
    CheckTexts(*rt.Find("UI/Content/EconomyUpgradePanel"), locale);
    EXPECT_TRUE(clicks.empty());
    backend.Close();
}

}  // namespace

TEST(EconomyScreenshots, TypeFactoryAdAndEconomyPanelsInEnglishAndRussian) {
    if (const char* root = std::getenv("ORB_ASSETS")) Engine::Assets::SetRoot(root);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const auto out = std::filesystem::current_path();
    for (const char* locale : {"en", "ru"}) {
        SCOPED_TRACE(locale);
        Shoot(locale, out);
    }
}
