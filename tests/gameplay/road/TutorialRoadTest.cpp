// A new game in the shipped scene, headless, through the real input path: the approval
// starts the Start tutorial (the capital, then the inspection of the nearest enemy region)
// and the hand stays on the point each step shows. A restart of the same save runs no
// tutorial again. The EnemyExplored tutorial then leads on to the first conquest.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/assets/Assets.h"
#include "engine/core/LogOutput.h"
#include "engine/io/DataDirectory.h"
#include "engine/l10n/Localization.h"
#include "engine/render/Camera.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Label.h"
#include "engine/ui/UITestDriver.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/GameStateSystem/GameStateHandler.h"
#include "gameplay/Controllers/Battle/BattleHandler.h"
#include "gameplay/Controllers/PlayerCountryHandler.h"
#include "meta/Tutorial/TutorialSteps.h"
#include "meta/Tutorial/TutorialSystem.h"
#include "presentation/CameraSystem/CameraAnimationComponent.h"
#include "presentation/CameraSystem/CameraController.h"
#include "world/Countries/CountryExceptor.h"
#include "world/Planet/CountryHandler.h"
#include "world/Planet/PlanetSystem.h"
#include "support/TempDir.h"
#include "support/TestOrchestrator.h"

using namespace TQ::Gameplay;
using namespace TQ::Gameplay::Controllers;
using TQ::Gameplay::Tutorial::TutorialSystem;

namespace {

constexpr double Dt = 1.0 / 60.0;

class TutorialRoad : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::LogOutput::SetConsole(false);
        previousRoot = Engine::Assets::Root();
        Engine::Assets::SetRoot(std::getenv("ORB_ASSETS") ? std::getenv("ORB_ASSETS") : "assets");
        Engine::DataDirectory::Set(temp.Path());
        Engine::Localization::SetLocale("en");
    }
    void TearDown() override {
        driver.reset();
        runtime.reset();
        Engine::Localization::Reset();
        Engine::Assets::SetRoot(previousRoot);
        Engine::Assets::ClearCache();
        Engine::LogOutput::SetConsole(true);
    }
    void Start() {
        driver.reset();
        runtime.reset();
        Engine::Assets::ClearCache();
        runtime = std::make_unique<Engine::Runtime>();
        ASSERT_TRUE(runtime->LoadBuildScenes());
        TestSupport::CreateOrchestrator(*runtime);
        ASSERT_TRUE(runtime->LoadScene(1));
        runtime->Step(Dt);
        driver = std::make_unique<Engine::UITestDriver>(*runtime);
        systems = runtime->FindObjectOfType<SystemHandler>();
        ASSERT_NE(systems, nullptr);
        player = SystemHandlerExtension::GetEntitySystemComponent<PlayerCountryHandler>(*systems);
        countries = TQ::Gameplay::Planet::CountryHandler::From(systems);
        auto* rig = systems->GetSystemOfType<TQ::Gameplay::CameraSystem::CameraController>();
        ASSERT_TRUE(player && countries && rig && rig->Camera());
        camera = rig->Camera();
        ASSERT_TRUE(rig->TryGetEntityComponent(animation));
        planet = systems->GetSystemOfType<TQ::Gameplay::Planet::PlanetSystem>();
        ASSERT_NE(planet, nullptr);
        tutorials.clear();
        for (const char* name : {"Start", "EnemyExplored", "FirstBattleEnd", "FirstClick", "EnemyUnexplored", "EnemyAggression"}) {
            auto* host = runtime->Find(std::string("Tutorial") + name, true);
            ASSERT_NE(host, nullptr) << name;
            auto* entities = host->GetComponent<EntitySystem>();
            ASSERT_NE(entities, nullptr) << name;
            auto found = entities->GetEntitiesOfType<TutorialSystem>();
            ASSERT_EQ(found.size(), 1u) << name;
            EXPECT_EQ(found[0]->TutorialName(), name);
            tutorials[name] = found[0];
        }
        for (int i = 0; i < 180; ++i) runtime->Step(Dt);
    }
    void Settle(int most = 900) {
        for (int i = 0; i < most && animation->IsFlying(); ++i) driver->PumpFrames(1);
        driver->PumpFrames(30);
    }
    glm::vec2 Screen(const IRegion& region) const {
        glm::vec3 p = camera->WorldToScreenPoint(planet->gameObject()->transform().TransformPoint(region.MiddlePosition()));
        return {p.x, p.y};
    }
    // Where the hand is drawn, in screen pixels.
    glm::vec2 Hand() const {
        Engine::Canvas::LayoutAll();
        return Engine::RectTransform::Of(runtime->Find("UI/Content/TutorialPanel/Hand", true))->ScreenCenter();
    }
    int RunningCount() const {
        int n = 0;
        for (auto& [name, t] : tutorials) n += t->Running();
        return n;
    }
    // Frames until the condition holds; on each the hand is checked against the point.
    template <class Until, class Point>
    bool FramesWithHandOn(Until until, Point point, int most, const char* what) {
        for (int i = 0; i < most; ++i) {
            if (until()) return true;
            driver->PumpFrames(1);
            EXPECT_LE(RunningCount(), 1) << "two tutorials at once while " << what;
            if (!until()) {
                const glm::vec2 at = point();
                EXPECT_LE(glm::distance(Hand(), at), 4.0f) << what << " frame " << i;
            }
        }
        return until();
    }
    std::shared_ptr<ICountry> FacingCountry() const {
        std::shared_ptr<ICountry> home;
        float best = -2;
        for (const auto& c : countries->Countries()) {
            if (c->Regions().size() < 2 || countries->Exceptor().IsBlacklisted(*c)) continue;
            glm::vec3 w = planet->gameObject()->transform().TransformPoint(c->Capital()->MiddlePosition());
            float facing = glm::dot(glm::normalize(w), glm::normalize(camera->transform().Position()));
            if (facing > best) best = facing, home = c;
        }
        return home;
    }

    TestSupport::TempDir temp{"orb-tutorial-road"};
    std::filesystem::path previousRoot;
    std::unique_ptr<Engine::Runtime> runtime;
    std::unique_ptr<Engine::UITestDriver> driver;
    SystemHandler* systems = nullptr;
    PlayerCountryHandler* player = nullptr;
    TQ::Gameplay::Planet::CountryHandler* countries = nullptr;
    Engine::Camera* camera = nullptr;
    TQ::Gameplay::CameraSystem::CameraAnimationComponent* animation = nullptr;
    TQ::Gameplay::Planet::PlanetSystem* planet = nullptr;
    std::map<std::string, TutorialSystem*> tutorials;
};

}  // namespace

TEST_F(TutorialRoad, ANewGameFollowsTheStartTutorialToTheInspectionOfferAndARestartRunsNoneAgain) {
    Start();
    ASSERT_TRUE(player->Selecting());
    EXPECT_EQ(RunningCount(), 0);
    std::shared_ptr<ICountry> home = FacingCountry();
    ASSERT_TRUE(home);
    player->SelectCountryByKey(home->Key());
    Settle();
    ASSERT_TRUE(driver->Click("UI/Content/SelectCountryPanel/Footer/Approve"));
    ASSERT_EQ(player->PlayerCountry(), home);
    TutorialSystem* start = tutorials["Start"];
    ASSERT_TRUE(start->Running());
    EXPECT_EQ(start->CurrentTutorial(), 0);
    EXPECT_TRUE(driver->Active("UI/Content/TutorialPanel"));
    EXPECT_TRUE(driver->Active("UI/Content/TutorialPanel/Upper"));
    Settle();
    EXPECT_EQ(driver->Text("UI/Content/TutorialPanel/Upper/Text"), "This is your capital. Your armies grow here.");
    std::shared_ptr<IRegion> capital = home->Capital();

    // The capital: the hand on it until it is tapped.
    driver->PumpFrames(2);
    EXPECT_LE(glm::distance(Hand(), Screen(*capital)), 4.0f);
    driver->ClickAt(Screen(*capital));
    driver->PumpFrames(1);
    ASSERT_EQ(start->CurrentTutorial(), 1) << "the tap on the capital did not end the step";

    // The inspection: the hand on the target, then the offer's button.
    auto* inspectStep = dynamic_cast<TQ::Gameplay::Tutorial::InspectionTutorial*>(start->CurrentStep());
    ASSERT_NE(inspectStep, nullptr);
    std::shared_ptr<IRegion> target = inspectStep->Target();
    ASSERT_TRUE(target);
    EXPECT_FALSE(target->Explored());
    Settle();
    FramesWithHandOn([] { return false; }, [&] { return Screen(*target); }, 20, "the inspection step");
    driver->ClickAt(Screen(*target));
    driver->PumpFrames(2);
    EXPECT_EQ(countries->SelectedRegion(), target);
    ASSERT_TRUE(driver->Active("UI/Content/InspectionOfferPanel")) << "no inspection offer for " << target->Key();
    // The hand moves on to the offer's inspect button.
    driver->PumpFrames(2);
    Engine::Canvas::LayoutAll();
    EXPECT_LE(glm::distance(Hand(), Engine::RectTransform::Of(driver->Find("UI/Content/InspectionOfferPanel/Pay"))->ScreenCenter()), 4.0f);
    EXPECT_TRUE(start->Running());
    EXPECT_EQ(RunningCount(), 1);

    // Let the periodic save run, then start again from the same data folder.
    driver->PumpFrames(60 * 6);
    EXPECT_LE(RunningCount(), 1);
    Start();
    EXPECT_FALSE(player->Selecting());
    for (int i = 0; i < 600; ++i) {
        driver->PumpFrames(1);
        ASSERT_EQ(RunningCount(), 0) << "frame " << i;
    }
    EXPECT_FALSE(tutorials["Start"]->TutorialStarted());
}

// After the inspection the EnemyExplored tutorial leads to the first conquest: the attack
// panel explained (next), the plan drag from the capital along the guide line, the battle
// (which runs in the tutorial's state) with the hand on the target on every frame, and the
// fight's cut-scene to its end, where the FirstBattleEnd tutorial takes over.
TEST_F(TutorialRoad, TheEnemyExploredTutorialLeadsFromTheInspectionToTheFirstConquest) {
    Start();
    std::shared_ptr<ICountry> home = FacingCountry();
    ASSERT_TRUE(home);
    player->SelectCountryByKey(home->Key());
    Settle();
    ASSERT_TRUE(driver->Click("UI/Content/SelectCountryPanel/Footer/Approve"));
    TutorialSystem* start = tutorials["Start"];
    ASSERT_TRUE(start->Running());
    Settle();
    std::shared_ptr<IRegion> capital = home->Capital();
    driver->ClickAt(Screen(*capital));
    driver->PumpFrames(1);
    auto* inspectStep = dynamic_cast<TQ::Gameplay::Tutorial::InspectionTutorial*>(start->CurrentStep());
    ASSERT_NE(inspectStep, nullptr);
    std::shared_ptr<IRegion> target = inspectStep->Target();
    ASSERT_TRUE(target);
    Settle();
    driver->ClickAt(Screen(*target));
    driver->PumpFrames(2);
    ASSERT_TRUE(driver->Active("UI/Content/InspectionOfferPanel"));
    ASSERT_TRUE(driver->Click("UI/Content/InspectionOfferPanel/Pay"));
    driver->PumpFrames(1);
    EXPECT_FALSE(start->Running()) << "the inspect button did not end the start tutorial";

    // The inspection runs; its end fires the explored trigger.
    TutorialSystem* explored = tutorials["EnemyExplored"];
    for (int i = 0; i < 60 * 120 && !explored->Running(); ++i) {
        driver->PumpFrames(1);
        ASSERT_LE(RunningCount(), 1);
    }
    ASSERT_TRUE(target->Explored());
    ASSERT_TRUE(explored->Running());
    EXPECT_EQ(explored->CurrentTutorial(), 0);
    EXPECT_TRUE(driver->Active("UI/Content/TutorialPanel/Middle"));
    EXPECT_TRUE(driver->Active("UI/Content/TutorialPanel/Next"));
    // The panel step: no selection until next.
    Settle();
    auto* selectedBefore = countries->SelectedRegion().get();
    driver->ClickAt(Screen(*capital));
    driver->PumpFrames(1);
    EXPECT_EQ(countries->SelectedRegion().get(), selectedBefore) << "the panel step let a selection through";
    ASSERT_TRUE(driver->Click("UI/Content/TutorialPanel/Next"));
    driver->PumpFrames(1);
    ASSERT_EQ(explored->CurrentTutorial(), 1);

    // The plan step: the guide line from the capital towards the target.
    auto* plan = dynamic_cast<TQ::Gameplay::Tutorial::PlanTutorial*>(explored->CurrentStep());
    ASSERT_NE(plan, nullptr);
    ASSERT_EQ(plan->Target(), target);
    Settle();
    ASSERT_TRUE(driver->Active("UI/Content/TutorialPanel/GuideLine"));
    Engine::Canvas::LayoutAll();
    const glm::vec2 lineStart = Engine::RectTransform::Of(driver->Find("UI/Content/TutorialPanel/GuideLine"))->ScreenCenter();
    // The line's pivot is on the capital; its centre lies halfway to the target.
    EXPECT_LE(glm::distance(lineStart, (Screen(*capital) + Screen(*target)) * 0.5f), 4.0f);
    auto* battles = SystemHandlerExtension::GetEntitySystemComponent<BattleHandler>(*systems);
    ASSERT_NE(battles, nullptr);
    int started = 0;
    battles->OnFunnelBattleStart += [&](const std::shared_ptr<IRegion>&, const std::shared_ptr<IRegion>&) { ++started; };
    driver->Press(Screen(*capital));
    driver->Release(Screen(*target));
    driver->PumpFrames(1);
    ASSERT_EQ(started, 1) << "the drag to the target started no battle";
    ASSERT_EQ(explored->CurrentTutorial(), 2) << "the battle start did not end the plan step";
    EXPECT_FALSE(driver->Active("UI/Content/TutorialPanel/GuideLine"));

    // The battle step follows the plan step: the hand stays on the target while it runs.
    auto* battleStep = explored->CurrentStep();
    ASSERT_TRUE(FramesWithHandOn([&] { return explored->CurrentStep() != battleStep; }, [&] { return Screen(*target); }, 60 * 20,
                                 "the battle step"));
    EXPECT_EQ(countries->GetCountryByRegion(target), home) << "the first fight did not take the target";
    // Then the fight's cut-scene: the tutorial waits for its end. The cut-scene runs on time,
    // so coarse frames see it out in few of them.
    ASSERT_NE(dynamic_cast<TQ::Gameplay::Tutorial::CutsceneAwaiter*>(explored->CurrentStep()), nullptr);
    int tenths = 0;
    for (; tenths < 150 && explored->Running(); ++tenths) {
        runtime->Step(0.1);
        ASSERT_LE(RunningCount(), 1);
    }
    // The awaiter was the last step. The cut-scene's end is the first fight's end, which
    // starts the FirstBattleEnd tutorial, alone on the overlay.
    EXPECT_FALSE(explored->Running());
    EXPECT_EQ(explored->CurrentTutorial(), explored->StepCount());
    EXPECT_GT(tenths, 30) << "the tutorial did not wait for the fight's cut-scene";
    driver->PumpFrames(2);
    EXPECT_TRUE(tutorials["FirstBattleEnd"]->Running());
    EXPECT_TRUE(driver->Active("UI/Content/TutorialPanel"));
    for (auto& [name, t] : tutorials)
        if (name != "FirstBattleEnd") EXPECT_FALSE(t->Running()) << name << " runs after the conquest";
}
