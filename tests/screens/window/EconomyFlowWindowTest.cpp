// The economy as the player meets it, in an offscreen window at 540x960 with the game
// scene's own controllers, through the buttons: a conquered region of no type opens the
// region type panel, the factory choice opens the factory panel, coins buy a level, the ad
// button plays the local mediation's ad and the level follows its reward, the boost button starts its
// timer, and an economic region's panel buys a level too. Screenshots beside the test
// (economy_flow_<step>.png). Without the economy controllers in the build the test is
// skipped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/assets/Assets.h"
#include "engine/core/Clock.h"
#include "engine/core/TypeRegistry.h"
#include "engine/io/DataDirectory.h"
#include "engine/l10n/Localization.h"
#include "engine/scene/Runtime.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/ui/UITestDriver.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/Economy/Currency/Wallet.h"
#include "framework/SaveSystem/SaveLoad/SaveLoad.h"
#include "framework/SaveSystem/SaveManager.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "gameplay/Controllers/PlayerCountryHandler.h"
#include "support/TempDir.h"
#include "world/Countries/CountryExceptor.h"
#include "world/Planet/CountryHandler.h"
#include "world/Units/UnitLoader.h"
#include "support/TestOrchestrator.h"
#include "support/TutorialsDone.h"

using TQ::Gameplay::Currency::ResourceType;
using TQ::Gameplay::Currency::Wallet;

namespace {

int Level(IRegion& region, size_t index) { return index < region.Buildings().size() ? region.Buildings()[index]->Level() : -1; }

// The position of the n-th factory building of the region (the factory panel's row n).
size_t NthBuilding(const UnitLoader& units, IRegion& region, bool factory, size_t n) {
    const auto& table = units.BuildingsDictionary();
    for (size_t i = 0; i < region.Buildings().size(); ++i) {
        auto it = table.find(region.Buildings()[i]->Key());
        bool isFactory = it != table.end() && std::dynamic_pointer_cast<GenerationFactoryData>(it->second);
        if (isFactory == factory && n-- == 0) return i;
    }
    return region.Buildings().size();
}

}  // namespace

TEST(EconomyFlow, TypeChoiceUpgradesForCoinsAndForAnAdAndABoostThroughTheButtons) {
    if (!Engine::TypeRegistry::Instance().Find("TQ.Gameplay.Controllers.UpgradeHandler") ||
        !Engine::TypeRegistry::Instance().Find("TQ.Gameplay.Controllers.RegionTypeSelector"))
        GTEST_SKIP() << "the economy controllers are not in this build";
    if (const char* root = std::getenv("ORB_ASSETS")) Engine::Assets::SetRoot(root);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const auto out = std::filesystem::current_path();
    TestSupport::TempDir temp("orb-economy-flow");
    Engine::DataDirectory::Set(temp.Path());
    ASSERT_TRUE(Engine::Localization::SetLocale("en"));
    Engine::Runtime rt;
    Engine::SdlBackend backend(540, 960);
    backend.SetFixedFrameTime(1.0 / 60.0);
    ASSERT_TRUE(backend.Open(rt));
    // The boost timer reads the wall clock: here it follows every stepped frame (the
    // window's own clock follows only the drawn ones).
    auto clock = std::make_shared<Engine::ManualClock>(Engine::TimePoint(std::chrono::seconds(1782907200)));
    Engine::Clock::Set(clock);
    struct RestoreClock {
        ~RestoreClock() { Engine::Clock::Set(nullptr); }
    } restore;
    ASSERT_TRUE(rt.LoadBuildScenes());
    ASSERT_TRUE(TestSupport::StoreTutorialsDone());
    // The start-up services over a consent answer of an earlier start, then the orchestrator.
    TestSupport::StoreConsent(Engine::ConsentChoices::All());
    TestSupport::CreateOrchestrator(rt, TestSupport::PlatformServices::Started);
    ASSERT_TRUE(rt.LoadScene(1));
    // Drawn frames only for the pictures (software GL is slow); the rest is stepped.
    auto shot = [&](const std::string& name) {
        clock->AdvanceSeconds(1.0 / 60.0);
        rt.Step(backend.BeginFrame(rt));
        ASSERT_TRUE(backend.EndFrame(rt, (out / ("economy_flow_" + name + ".png")).string()));
    };
    auto advance = [&](double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
            clock->AdvanceSeconds(1.0 / 60.0);
            rt.Step(1.0 / 60.0);
        }
    };
    advance(0.1);
    auto* systems = rt.FindObjectOfType<SystemHandler>();
    ASSERT_NE(systems, nullptr);
    auto* player = SystemHandlerExtension::GetEntitySystemComponent<TQ::Gameplay::Controllers::PlayerCountryHandler>(*systems);
    auto* countries = TQ::Gameplay::Planet::CountryHandler::From(systems);
    ASSERT_TRUE(player && countries);
    Engine::UITestDriver driver(rt);
    player->SelectCountryByKey("FR");
    advance(0.1);
    ASSERT_TRUE(driver.Click("UI/Content/SelectCountryPanel/Footer/Approve"));
    auto home = player->PlayerCountry();
    ASSERT_TRUE(home && home->Key() == "FR");
    advance(4);

    // A neighbour's region taken as a battle takes it: the player's, of no type.
    std::shared_ptr<IRegion> won;
    for (const auto& r : countries->GetClosestRegionsTo(home, 2)) {
        auto owner = countries->GetCountryByRegion(r);
        if (owner && !countries->Exceptor().IsBlacklisted(*owner) && NthBuilding(countries->Units(), *r, true, 0) < r->Buildings().size() &&
            NthBuilding(countries->Units(), *r, false, 0) < r->Buildings().size()) {
            countries->SwitchRegion(owner, r, home, true);
            won = r;
            break;
        }
    }
    ASSERT_TRUE(won);
    ASSERT_EQ(won->GetMetaData(RegionMetaData::Type), nullptr);
    countries->Deselect();
    countries->SelectCountryAndRegion("FR", won->Key());
    advance(0.1);
    ASSERT_TRUE(driver.Active("UI/Content/RegionTypePanel"));
    EXPECT_FALSE(driver.Active("UI/Content/FactoryUpgradePanel"));
    EXPECT_FALSE(driver.Active("UI/Content/EconomyUpgradePanel"));
    shot("1_type_panel");

    // The factory card: the region becomes a factory region and its panel opens.
    ASSERT_TRUE(driver.Click("UI/Content/RegionTypePanel/Cards/Factory"));
    advance(0.1);
    EXPECT_FALSE(driver.Active("UI/Content/RegionTypePanel"));
    ASSERT_TRUE(driver.Active("UI/Content/FactoryUpgradePanel"));
    EXPECT_NE(won->GetMetaData(RegionMetaData::Type), nullptr);
    const size_t factory = NthBuilding(countries->Units(), *won, true, 0);
    EXPECT_EQ(Level(*won, factory), 0);
    EXPECT_EQ(driver.Text("UI/Content/FactoryUpgradePanel/Row0/Purchase/Caption"), "Buy");

    // Coins buy the first level.
    Wallet::Instance()->Add(ResourceType::Soft, 100000.0f);
    advance(1.1);
    ASSERT_TRUE(driver.Interactable("UI/Content/FactoryUpgradePanel/Row0/Purchase"));
    ASSERT_TRUE(driver.Click("UI/Content/FactoryUpgradePanel/Row0/Purchase"));
    EXPECT_EQ(Level(*won, factory), 1);
    advance(0.1);
    EXPECT_EQ(driver.Text("UI/Content/FactoryUpgradePanel/Row0/Upgrade/Caption"), "LVL. 1");

    // Without coins the row offers the ad; its reward raises the level.
    Wallet::Instance()->Set(ResourceType::Soft, TQ::Gameplay::Base::BigNumber());
    advance(1.1);
    ASSERT_TRUE(driver.Active("UI/Content/FactoryUpgradePanel/Row0/Ad"));
    ASSERT_TRUE(driver.Click("UI/Content/FactoryUpgradePanel/Row0/Ad"));
    advance(2.5);
    const std::string ad = "VostrandAdsWork/AdCanvas/Advertisement";
    ASSERT_TRUE(driver.Active(ad));
    EXPECT_EQ(driver.Text(ad + "/Countdown/Seconds"), "3");
    shot("2_ad_countdown");
    EXPECT_EQ(Level(*won, factory), 1) << "not before the ad has ended";
    advance(3);
    EXPECT_EQ(Level(*won, factory), 2);
    // The watched ad waits for the player's close.
    ASSERT_TRUE(driver.Click(ad + "/Close"));
    advance(1);
    EXPECT_FALSE(driver.Active(ad));

    // The boost button plays an ad and then shows its timer.
    ASSERT_TRUE(driver.Active("UI/Content/FactoryUpgradePanel/Actions/Boost"));
    ASSERT_TRUE(driver.Click("UI/Content/FactoryUpgradePanel/Actions/Boost"));
    advance(5.5);
    ASSERT_TRUE(driver.Click(ad + "/Close"));
    EXPECT_FALSE(driver.Active("UI/Content/FactoryUpgradePanel/Actions/Boost"));
    ASSERT_TRUE(driver.Active("UI/Content/FactoryUpgradePanel/Actions/Timer"));
    EXPECT_EQ(driver.Text("UI/Content/FactoryUpgradePanel/Actions/Timer/Time").substr(0, 5), "00:04");
    advance(2);
    shot("3_factory_panel");

    // An economic region of the player's: its panel buys a level for coins.
    std::shared_ptr<IRegion> farmland;
    for (const auto& r : home->Regions())
        if (r != home->Capital() && r != won && NthBuilding(countries->Units(), *r, false, 0) < r->Buildings().size()) {
            farmland = r;
            break;
        }
    ASSERT_TRUE(farmland);
    countries->SelectCountryAndRegion("FR", farmland->Key());
    advance(0.1);
    ASSERT_TRUE(driver.Active("UI/Content/EconomyUpgradePanel"));
    EXPECT_FALSE(driver.Active("UI/Content/FactoryUpgradePanel"));
    const size_t building = NthBuilding(countries->Units(), *farmland, false, 0);
    Wallet::Instance()->Add(ResourceType::Soft, 100000.0f);
    advance(1.1);
    ASSERT_TRUE(driver.Click("UI/Content/EconomyUpgradePanel/Row0/Purchase"));
    EXPECT_EQ(Level(*farmland, building), 1);
    advance(1.1);
    EXPECT_EQ(driver.Text("UI/Content/EconomyUpgradePanel/Row0/Upgrade/Caption"), "LVL. 1");
    EXPECT_NE(driver.Text("UI/Content/EconomyUpgradePanel/Header/Income").find("<sprite=0>/s"), std::string::npos);
    shot("4_economy_panel");
    backend.Close();
}
