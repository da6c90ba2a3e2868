// Two game scenes one after the other in one process share no state: each scene's
// controllers, planet and registry hold their own, and each runtime its own save system.
// Played state left by the first scene (a country, a drag white list, selection filters,
// the tickables switch, a world-event handler, event counts, queued saves) must not show
// in the second.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/LogOutput.h"
#include "engine/io/DataDirectory.h"
#include "engine/scene/Runtime.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/Economy/Currency/Wallet.h"
#include "framework/SaveSystem/FileSaveModule.h"
#include "framework/SaveSystem/SaveLoad/SaveLoad.h"
#include "gameplay/Controllers/FunnelHandler.h"
#include "gameplay/Controllers/OrblingDragCollector.h"
#include "gameplay/Controllers/PlayerCountryHandler.h"
#include "gameplay/Controllers/GlobalEventStatistics.h"
#include "gameplay/SaveClearer.h"
#include "world/Countries/RegionTroops.h"
#include "world/Planet/CountryHandler.h"
#include "world/Planet/PlanetSystem.h"
#include "world/Planet/SelectionFilter.h"
#include "support/TempDir.h"
#include "support/TestOrchestrator.h"
#include "support/TutorialsDone.h"

using namespace TQ::Gameplay;
using namespace TQ::Gameplay::Controllers;
using TQ::Gameplay::Currency::ResourceType;
using TQ::Gameplay::Currency::Wallet;
using TQ::Gameplay::Planet::CountryHandler;
using TQ::Gameplay::Planet::SelectionFilter;
using TQ::Gameplay::Planet::WhiteListFilter;
using SaveSystem = TQ::Gameplay::SaveLoad::SaveLoad;

namespace {

// The parts of one game scene a test looks at.
struct Scene {
    explicit Scene(Engine::Runtime& runtime) {
        systems = runtime.FindObjectOfType<SystemHandler>();
        if (!systems) return;
        player = SystemHandlerExtension::GetEntitySystemComponent<PlayerCountryHandler>(*systems);
        drag = SystemHandlerExtension::GetEntitySystemComponent<OrblingDragCollector>(*systems);
        statistics = SystemHandlerExtension::GetEntitySystemComponent<GlobalEventStatistics>(*systems);
        funnels = SystemHandlerExtension::GetEntitySystemComponent<FunnelHandler>(*systems);
        clearer = SystemHandlerExtension::GetEntitySystemComponent<SaveClearer>(*systems);
        countries = CountryHandler::From(systems);
        filters = SelectionFilter::Of(systems);
        planet = systems->GetSystemOfType<TQ::Gameplay::Planet::PlanetSystem>();
    }
    bool Complete() const { return systems && player && drag && statistics && funnels && clearer && countries && filters && planet; }

    SystemHandler* systems = nullptr;
    PlayerCountryHandler* player = nullptr;
    OrblingDragCollector* drag = nullptr;
    GlobalEventStatistics* statistics = nullptr;
    FunnelHandler* funnels = nullptr;
    SaveClearer* clearer = nullptr;
    CountryHandler* countries = nullptr;
    SelectionFilter* filters = nullptr;
    TQ::Gameplay::Planet::PlanetSystem* planet = nullptr;
};

class TwoScenes : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::LogOutput::SetConsole(false);
        previousRoot = Engine::Assets::Root();
        Engine::Assets::SetRoot(std::getenv("ORB_ASSETS") ? std::getenv("ORB_ASSETS") : "assets");
    }
    void TearDown() override {
        runtime.reset();
        Engine::Assets::SetRoot(previousRoot);
        Engine::LogOutput::SetConsole(true);
    }
    void Start(const std::filesystem::path& data) {
        runtime.reset();
        Engine::DataDirectory::Set(data);
        runtime = std::make_unique<Engine::Runtime>();
        ASSERT_TRUE(runtime->LoadBuildScenes());
        ASSERT_TRUE(TestSupport::StoreTutorialsDone());
        TestSupport::CreateOrchestrator(*runtime);
        ASSERT_TRUE(runtime->LoadScene(1));
        runtime->Step(0.25);
    }
    static std::string FileText(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    size_t Queued() const {
        auto* saves = SaveSystem::Saves();
        auto* module = saves ? dynamic_cast<Game::SaveSystem::Core::FileSaveModule*>(&saves->Module()) : nullptr;
        return module ? module->QueuedCount() : 0;
    }

    // Plays the first scene into a state that differs from a fresh one at every point checked.
    void Play(Scene& s) {
        ASSERT_TRUE(s.Complete());
        s.player->SelectCountryByKey("BE");
        s.player->ApprovePlayerCountry();
        ASSERT_TRUE(s.countries->PlayerCountry());
        auto capital = s.countries->GetRegionByKey("BE-BRU");
        auto target = s.countries->GetRegionByKey("NL-NB");
        auto troops = std::make_shared<RegionArmyData>();
        troops->Data.emplace_back("INFANTRY", 30, 1);
        RegionTroops::Replace(*capital, troops);
        target->SetExplored(true);
        RegionTroops::Replace(*target, RegionTroops::PlainStrength(35));
        s.funnels->AddFunell(capital, target);
        for (int i = 0; i < 40 && s.countries->GetCountryByRegion(target) != s.countries->PlayerCountry(); ++i) runtime->Step(0.25);
        ASSERT_EQ(s.countries->GetCountryByRegion(target), s.countries->PlayerCountry());
        ASSERT_GT(s.statistics->PlayerFightsCount(), 0);
        s.drag->OUT_REGION_WHITE_LIST = {"NL-GE"};
        s.filters->AddFilter(std::make_shared<WhiteListFilter>("NL-GE"));
        s.systems->SetTickablesActive(false);
        s.systems->Events().OnNewEvent += [](TQ::Gameplay::EventSystem::EventData&) {};
        Wallet::Instance()->Add(ResourceType::Soft, 1500.0f);
        SaveSystem::Saves()->Save("Unflushed", 5);
    }

    // What a fresh game scene shows, whatever came before it in the process.
    void ExpectFresh(Scene& s) {
        ASSERT_TRUE(s.Complete());
        EXPECT_TRUE(s.player->Selecting());
        EXPECT_EQ(s.countries->PlayerCountry(), nullptr);
        EXPECT_EQ(s.player->PLAYER_START_REGIONS, 0);
        EXPECT_EQ(s.statistics->PlayerFightsCount(), 0);
        EXPECT_TRUE(s.statistics->All().empty());
        EXPECT_TRUE(s.drag->OUT_REGION_WHITE_LIST.empty());
        EXPECT_EQ(s.filters->GetFilter<WhiteListFilter>(), nullptr);
        EXPECT_TRUE(s.systems->TickablesActive());
        EXPECT_EQ(s.systems->Events().OnNewEvent.Count(), 0u);
        EXPECT_EQ(s.countries->GetCountryByRegion(s.countries->GetRegionByKey("NL-NB"))->Key(), "NL");
        EXPECT_FALSE(RegionTroops::Has(*s.countries->GetRegionByKey("BE-BRU")));
    }

    TestSupport::TempDir first{"orb-two-scenes-a"};
    TestSupport::TempDir second{"orb-two-scenes-b"};
    std::filesystem::path previousRoot;
    std::unique_ptr<Engine::Runtime> runtime;
};

}  // namespace

// One runtime ends without its quit (as a killed game does), a second starts on another
// data folder: nothing the first held in memory reaches it, its queued save included.
TEST_F(TwoScenes, AGameStartedAfterAnotherInOneProcessStartsFresh) {
    Start(first.Path());
    Scene a(*runtime);
    Play(a);
    SaveSystem* firstSaves = SaveSystem::Instance();
    ASSERT_GT(Queued(), 0u);

    Start(second.Path());
    Scene b(*runtime);
    ExpectFresh(b);
    EXPECT_NE(SaveSystem::Instance(), firstSaves);
    EXPECT_EQ(Wallet::Instance()->Get(ResourceType::Soft).Value().ToString(), "0");
    runtime->Step(0.25);
    runtime->Quit();
    const std::string written = FileText(second.Path() / "save.json");
    EXPECT_EQ(written.find("Slot0_Unflushed"), std::string::npos) << "the first game's queue reached the second's file";
    EXPECT_EQ(written.find("Slot0_BE-BRU"), std::string::npos);
}

// A save reset loads the game scene again in the same runtime: the new scene starts as a
// first start; only what lives across scene loads by design (the wallet, the save system)
// is the same object.
TEST_F(TwoScenes, TheSceneASaveResetLoadsAgainSharesOnlyTheKeptObjects) {
    Start(first.Path());
    Scene a(*runtime);
    Play(a);
    SaveSystem* saves = SaveSystem::Instance();
    Wallet* wallet = Wallet::Instance();
    Engine::WeakRef<SystemHandler> oldSystems(a.systems);
    a.clearer->ClearSaveFromOffer();
    runtime->Step(0.25);  // the reload runs at the start of the next frame
    runtime->Step(0.25);

    Scene b(*runtime);
    ASSERT_FALSE(oldSystems.Get()) << "the scene was not loaded again";
    ExpectFresh(b);
    EXPECT_EQ(SaveSystem::Instance(), saves);
    EXPECT_EQ(Wallet::Instance(), wallet);
    EXPECT_EQ(wallet->Get(ResourceType::Soft).Value().ToString(), "1.5K");
    EXPECT_EQ(FileText(first.Path() / "save.json").find("Slot0_Unflushed"), std::string::npos)
        << "a write queued before the reset reached the emptied file";
}
