// The developer cheat system: the code of the day unlocks it once, and each control of the
// shipped cheat panel runs its action. A build without the developer switch has none of it.
#include <gtest/gtest.h>

#include "engine/core/TypeRegistry.h"

#ifdef ORB_CHEATS

#include "../../gameplay/GameplayFixture.h"
#include "engine/core/Clock.h"
#include "engine/prefs/Prefs.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "framework/Economy/Currency/Wallet.h"
#include "gameplay/Controllers/AIBattleHandler.h"
#include "gameplay/Controllers/Economy/IncomeHandler.h"
#include "gameplay/Controllers/PlayerCountryNameChanger.h"
#include "gameplay/Services/AutoConquerService.h"
#include "screens/Cheats/CheatPanel.h"
#include "screens/Cheats/TestAIButton.h"
#include "services/Ads/InterstitialCheatMode.h"
#include "services/Ads/RewardADManager.h"
#include "services/Cheats/CheatSystem.h"

using namespace GameplayTest;

namespace {

using TQ::Cheats::CheatSystem;
using TQ::Cheats::CheatSystemConfig;
using TQ::Gameplay::Currency::ResourceType;
using TQ::Gameplay::Currency::Wallet;
using TQ::UI::CheatPanel;

// Boots a game host with the shipped cheat panel, enters country names until one matches the code
// of the day, then works the panel's controls and reads the effects in the wallet, regions, ads
// and preferences. The fixture adds the parts that the cheats act on before the host is built, and
// the cheat system afterwards, still unbooted. A test therefore calls Boot itself, or Unlock,
// which boots and enters the right name. Controls are found by object name under the panel's list,
// so renaming one in the asset breaks the tests. The asset folder comes from ORB_ASSETS, or
// "assets" when that is unset.
std::string ShippedAssets() { return std::getenv("ORB_ASSETS") ? std::getenv("ORB_ASSETS") : "assets"; }

// 2026-12-09 12:00 UTC plus whole days.
Engine::TimePoint Day(int dayOfMonth) {
    // Day(9) adds nothing and Day(31) adds 22 * 86400 = 1900800 seconds. Noon keeps the moment
    // well away from a change of date.
    return Engine::TimePoint{std::chrono::seconds(1796817600LL + 86400LL * (dayOfMonth - 9))};
}

// Takes the place of the interstitial scheduler and keeps the values it is given in order, so a
// repeated or missing call shows up as well as a wrong one.
class RecordingScheduler : public Engine::Object, public IEntityComponentInit, public TQ::SDK::IInterstitialCheatMode {
public:
    void Initialize(EntitySystem&) override {}
    void SetCheatMode(bool on) override { modes.push_back(on); }
    std::vector<bool> modes;
};

// Records the requested states without conquering anything, which lets the toggle be checked apart
// from the service.
class RecordingAutoConquer : public Engine::Object, public IEntityComponentInit, public TQ::Gameplay::Services::IAutoConquer {
public:
    void Initialize(EntitySystem&) override {}
    void UpdateState(bool on) override { states.push_back(on); }
    std::vector<bool> states;
};

class Cheats : public GameplayFixture {
protected:
    // The order matters: the clock and the hooks are set before Build, which uses them, and the
    // cheat system is created after it so that it does not boot with the host.
    void SetUp() override {
        GameplayFixture::SetUp();
        clock = std::make_shared<Engine::ManualClock>(Day(9));
        Engine::Clock::Set(clock);
        const auto planetRoot = std::filesystem::path(ORB_TEST_DATA) / ".." / ".." / "gameplay" / "fixtures";
        Engine::Assets::SetRoot(planetRoot);
        withScreen = true;
        // The panel and test button come from the shipped assets, while the rest of the host reads
        // the planet fixtures, so the root is switched for these two loads and then switched back.
        // The asserts follow the switch back, so a failed load does not leave the wrong root
        // behind.
        beforeInit = [this, planetRoot] {
            Engine::Assets::SetRoot(ShippedAssets());
            auto* ui = runtime->Find("UI", true);
            ui->AddComponent<Engine::RectTransform>();
            ui->AddComponent<Engine::Canvas>();
            auto* object = runtime->Instantiate("UI/Cheats/CheatPanel", ui);
            auto* button = runtime->Instantiate("UI/Cheats/TestAIButton", ui);
            Engine::Assets::SetRoot(planetRoot);
            ASSERT_NE(object, nullptr);
            ASSERT_NE(button, nullptr);
            panel = object->GetComponent<CheatPanel>();
            testButton = button->GetComponent<TQ::UI::TestAIButton>();
            mainArea = runtime->CreateObject("MainArea", ui);
        };
        // Listed before the boot so their set-up finds the host's other parts.
        beforeIdle = [this] {
            names = Add<Controllers::PlayerCountryNameChanger>();
            income = Add<Controllers::IncomeHandler>();
            ai = Add<Controllers::AIBattleHandler>();
            ads = Add<TQ::SDK::RewardADManager>();
            scheduler = Add<RecordingScheduler>();
            autoConquer = Add<RecordingAutoConquer>();
        };
        Build();
        Approve("AA");
        // The configuration and main area are handed over before Initialize, which a test triggers
        // through Boot.
        auto* cheatObject = runtime->CreateObject("Cheats");
        cheats = cheatObject->AddComponent<CheatSystem>();
        config = std::make_shared<CheatSystemConfig>();
        cheats->SetConfig(config);
        cheats->SetMainArea(mainArea);
        Engine::Assets::SetRoot(ShippedAssets());
    }
    // Time scale and clock are global, and a test may stop halfway with the game paused, so both
    // are reset here before the base fixture shuts down.
    void TearDown() override {
        Engine::Time::SetTimeScale(1.0f);
        Engine::Clock::Set(nullptr);
        GameplayFixture::TearDown();
    }
    void Boot() { cheats->Initialize(*systems); }
    // Goes through the name changer, so the cheat system learns of the name from that part rather
    // than from a direct call.
    void Rename(const std::string& name) { names->NameChanged(name); }
    // The name matches the clock set in SetUp, day 9. A failed assert leaves this helper but not
    // the calling test.
    void Unlock() {
        Boot();
        Rename("dev-9-cheat");
        ASSERT_TRUE(cheats->Initialized());
    }
    // Returns null both when the object is missing and when it lacks the component; Press and Flip
    // turn that into a failure carrying the control's name.
    template <class T>
    T* Control(const std::string& name) {
        auto* o = runtime->Find("UI/CheatPanel/Window/List/" + name, true);
        return o ? o->GetComponent<T>() : nullptr;
    }
    void Press(const std::string& name) {
        auto* button = Control<Engine::Button>(name);
        ASSERT_NE(button, nullptr) << name;
        button->onClick.Invoke();
    }
    // The toggle is first put silently into the opposite state, so SetIsOn is a real change and
    // reaches the listeners whatever state it was in.
    void Flip(const std::string& name, bool on) {
        auto* toggle = Control<Engine::Toggle>(name);
        ASSERT_NE(toggle, nullptr) << name;
        toggle->SetIsOnWithoutNotify(!on);
        toggle->SetIsOn(on);
    }
    // A currency value is a number with a power of 1000: 4.2 with prefix index 1 is 4200.
    // Expanding it allows amounts with different prefixes to be compared.
    double Balance(ResourceType type) {
        const auto& value = Wallet::Instance()->Get(type).Value();
        return double(value.Number()) * std::pow(1000.0, value.PrefixIndex());
    }

    std::shared_ptr<Engine::ManualClock> clock;
    // These pointers own nothing and stay null until SetUp and its hooks have filled them.
    CheatPanel* panel = nullptr;
    TQ::UI::TestAIButton* testButton = nullptr;
    Engine::GameObject* mainArea = nullptr;
    CheatSystem* cheats = nullptr;
    // Shared with the cheat system, so a test can still change a setting between SetUp and Boot.
    std::shared_ptr<CheatSystemConfig> config;
    Controllers::PlayerCountryNameChanger* names = nullptr;
    Controllers::IncomeHandler* income = nullptr;
    Controllers::AIBattleHandler* ai = nullptr;
    TQ::SDK::RewardADManager* ads = nullptr;
    RecordingScheduler* scheduler = nullptr;
    RecordingAutoConquer* autoConquer = nullptr;
};

}  // namespace

TEST_F(Cheats, TheCodeOfTheDayTakesTheDayOfTheMonth) {
    struct Case {
        int day;
        const char* code;
    };
    // The day goes in without padding: 9 gives "9", not "09".
    for (const Case c : {Case{9, "dev-9-cheat"}, Case{10, "dev-10-cheat"}, Case{31, "dev-31-cheat"}}) {
        clock->Set(Day(c.day));
        EXPECT_EQ(CheatSystem::GetActualCode("dev-{0}-cheat"), c.code);
    }
    // This covers the length of the configured format; its wording is exercised by the tests that
    // unlock with it.
    EXPECT_EQ(std::string(config->CodeFormat).size(), 13u);
}

TEST_F(Cheats, OnlyTodaysCodeUnlocksAndOnlyOnce) {
    Boot();
    // Yesterday's code, the wrong case, one letter short, and an ordinary name: the match has to
    // be exact.
    for (const char* name : {"dev-8-cheat", "DEV-9-CHEAT", "dev-9-chea", "Atlantis"}) {
        Rename(name);
        EXPECT_FALSE(cheats->Initialized()) << name;
    }
    Rename("dev-9-cheat");
    EXPECT_TRUE(cheats->Initialized());
    // A later name must not lock the cheats again, and repeating the code must not add the
    // listeners twice, or the press below would pay 200.
    Rename("Atlantis");
    Rename("dev-9-cheat");
    const double hard = Balance(ResourceType::Hard);
    Press("Hard100");
    // Wired once: one press pays once.
    EXPECT_DOUBLE_EQ(Balance(ResourceType::Hard), hard + 100);
}

TEST_F(Cheats, ANameFromAnEarlierRunUnlocksAtTheStart) {
    // The name is set before the cheat system listens, so Initialize has to check the current name
    // as well as later changes.
    Rename("dev-9-cheat");
    Boot();
    EXPECT_TRUE(cheats->Initialized());
}

TEST_F(Cheats, SwitchedOffInTheConfigurationNothingIsWired) {
    // The flag is cleared before Boot. The panel still exists and its button can be pressed, but
    // no action is attached.
    config->CheatsEnabled = false;
    Boot();
    Rename("dev-9-cheat");
    EXPECT_FALSE(cheats->Initialized());
    const double hard = Balance(ResourceType::Hard);
    Press("Hard100");
    EXPECT_DOUBLE_EQ(Balance(ResourceType::Hard), hard);
}

TEST_F(Cheats, ShowStopsGameTimeAndHideRestoresIt) {
    // Hide sets the scale to 1 whatever it was before: neither 0.5 nor 2 comes back. Code that
    // needs another speed must set it again after the panel closes.
    for (float before : {0.5f, 2.0f}) {
        Engine::Time::SetTimeScale(before);
        panel->Show();
        EXPECT_EQ(Engine::Time::TimeScale(), 0.0f);
        EXPECT_TRUE(panel->Panel()->ActiveSelf());
        panel->Hide();
        EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
        EXPECT_FALSE(panel->Panel()->ActiveSelf());
    }
}

TEST_F(Cheats, EachCurrencyButtonPaysItsAmount) {
    Unlock();
    // The income buttons pay a number of seconds of income: 7 * 60 = 420 and 7 * 600 = 4200.
    income->SetIncome(TQ::Gameplay::Base::BigNumber(7.0f));
    struct Case {
        const char* button;
        ResourceType type;
        double amount;
    };
    for (const Case c : {Case{"Hard100", ResourceType::Hard, 100}, Case{"Skips10", ResourceType::Advertise_skip, 10},
                         Case{"Income60", ResourceType::Soft, 420}, Case{"Income600", ResourceType::Soft, 4200}}) {
        SCOPED_TRACE(c.button);
        // Read again for each case, because both income buttons pay into the same soft balance.
        const double before = Balance(c.type);
        Press(c.button);
        // Big numbers keep a float's precision.
        EXPECT_NEAR(Balance(c.type), before + c.amount, (before + c.amount) * 1e-6);
    }
}

TEST_F(Cheats, UpgradesReachOnlyTheRegionsOwnedAtThePress) {
    Unlock();
    // The foreign region gets the same building and army, since without them the last two loops
    // would have nothing to check. They are added after the unlock, so the upgrade must look up
    // its targets when pressed.
    for (const char* key : {"AA-1", "AA-2", "CC-1"}) {
        Region(key)->AddBuildingType("BARRACKS");
        Region(key)->AddArmyType("inf");
    }
    Press("UpgradeBuildings");
    Press("UpgradeArmies");
    for (const char* key : {"AA-1", "AA-2"}) {
        for (const auto& b : Region(key)->Buildings()) EXPECT_EQ(b->Level(), CheatSystem::UpgradeLevel) << key;
        for (const auto& a : Region(key)->Armies()) EXPECT_EQ(a->Level(), CheatSystem::UpgradeLevel) << key;
    }
    for (const auto& b : Region("CC-1")->Buildings()) EXPECT_NE(b->Level(), CheatSystem::UpgradeLevel);
    for (const auto& a : Region("CC-1")->Armies()) EXPECT_NE(a->Level(), CheatSystem::UpgradeLevel);
}

TEST_F(Cheats, TogglesReachTheirSwitches) {
    Unlock();
    Flip("UIVisibility", false);
    EXPECT_FALSE(mainArea->ActiveSelf());
    Flip("UIVisibility", true);
    EXPECT_TRUE(mainArea->ActiveSelf());
    // One toggle drives two receivers, the rewarded ads manager and the interstitial scheduler.
    // The recorded lists also show a single call per flip.
    Flip("NoAds", true);
    EXPECT_TRUE(ads->CheatMode());
    EXPECT_EQ(scheduler->modes, std::vector<bool>{true});
    Flip("NoAds", false);
    EXPECT_FALSE(ads->CheatMode());
    EXPECT_EQ(scheduler->modes, (std::vector<bool>{true, false}));
    Flip("AutoConquer", true);
    Flip("AutoConquer", false);
    EXPECT_EQ(autoConquer->states, (std::vector<bool>{true, false}));
    Flip("ForceEnemyAttack", true);
    // The toggle just reveals the test button; pressing that button is what calls the attack.
    EXPECT_TRUE(testButton->gameObject()->ActiveSelf());
    Flip("ForceEnemyAttack", false);
    EXPECT_FALSE(testButton->gameObject()->ActiveSelf());
}

TEST_F(Cheats, TheTestButtonCallsTheNextEnemyAttackAtOnce) {
    Unlock();
    Flip("ForceEnemyAttack", true);
    ai->ResetAITimer();
    // Guards the final check: the zero there must come from the press and not from a timer that
    // had already run out.
    ASSERT_GT(ai->AITimer(), 0.0f);
    auto* button = testButton->gameObject()->GetComponent<Engine::Button>();
    ASSERT_NE(button, nullptr);
    button->onClick.Invoke();
    EXPECT_EQ(ai->AITimer(), 0.0f);
}

TEST_F(Cheats, NextSessionDebugIsStoredAndTheButtonTurnsRed) {
    Unlock();
    Engine::Prefs::SetInt(CheatSystem::NextSessionDebugKey, 0);
    // Clearing the key between presses shows that a press stores 1 again rather than switching the
    // value back and forth.
    for (int press = 0; press < 2; ++press) {
        Press("NextSessionDebug");
        EXPECT_EQ(Engine::Prefs::GetInt(CheatSystem::NextSessionDebugKey), 1);
        Engine::Prefs::SetInt(CheatSystem::NextSessionDebugKey, 0);
    }
    EXPECT_EQ(Control<Engine::Image>("NextSessionDebug")->Color(), glm::vec4(1, 0, 0, 1));
    // A second button keeps its colour, so the red belongs to the pressed one and not to the whole
    // list.
    EXPECT_NE(Control<Engine::Image>("Hard100")->Color(), glm::vec4(1, 0, 0, 1));
}

#else

// Types are looked up by their registered names, because this branch includes none of the cheat
// headers.
TEST(Cheats, AReleaseBuildRegistersNone) {
    for (const char* type : {"TQ.Cheats.CheatSystem", "TQ.Cheats.CheatSystemConfig", "TQ.UI.CheatPanel", "TQ.UI.TestAIButton"})
        EXPECT_EQ(Engine::TypeRegistry::Instance().Find(type), nullptr) << type;
    // The name of a control type is known: the registry does answer for a built type.
    EXPECT_NE(Engine::TypeRegistry::Instance().Find("TQ.UI.PlanningPanel"), nullptr);
}

#endif
