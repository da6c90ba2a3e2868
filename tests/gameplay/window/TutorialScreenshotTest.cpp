// The start tutorial in an offscreen window: after the approval the capital step
// (tutorial_0_capital.png), after the tap on the capital the inspection step with its hand,
// circle and message over the nearest enemy region (tutorial_1_inspection.png); once that
// region is inspected and the attack panel explained, the plan step with its guide line from
// the capital to the target (tutorial_2_plan.png).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/assets/Assets.h"
#include "engine/input/Input.h"
#include "engine/io/DataDirectory.h"
#include "engine/l10n/Localization.h"
#include "engine/render/Camera.h"
#include "engine/scene/Runtime.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "gameplay/Controllers/PlayerCountryHandler.h"
#include "meta/Tutorial/TutorialSteps.h"
#include "meta/Tutorial/TutorialSystem.h"
#include "presentation/CameraSystem/CameraAnimationComponent.h"
#include "presentation/CameraSystem/CameraController.h"
#include "world/Countries/CountryExceptor.h"
#include "world/Planet/CountryHandler.h"
#include "world/Planet/PlanetSystem.h"
#include "WindowGame.h"

using namespace TQ::Gameplay::Controllers;

TEST(TutorialScreenshots, TheCapitalInspectionAndPlanSteps) {
    TestSupport::WindowGame game("orb-tutorial-shots");
    ASSERT_NO_FATAL_FAILURE(game.Open("en", true));
    Engine::Runtime& rt = *game.rt;
    auto frames = [&](int n, const std::string& shot = "") { game.Frames(n, shot); };
    auto click = [&](glm::vec2 at) {
        game.Press(at);
        game.Release(at);
    };
    frames(120);
    ASSERT_NO_FATAL_FAILURE(game.FindParts());
    auto* player = game.player;
    auto* countries = game.countries;
    auto* planet = game.planet;
    Engine::Camera* camera = game.camera;
    auto settle = [&] { game.Settle(); };
    auto screen = [&](const IRegion& r) { return game.Screen(r); };

    auto* host = rt.Find("TutorialStart", true);
    ASSERT_NE(host, nullptr);
    auto found = host->GetComponent<EntitySystem>()->GetEntitiesOfType<TQ::Gameplay::Tutorial::TutorialSystem>();
    ASSERT_EQ(found.size(), 1u);
    auto* start = found[0];

    std::shared_ptr<ICountry> home;
    float best = -2;
    for (const auto& c : countries->Countries()) {
        if (c->Regions().size() < 2 || countries->Exceptor().IsBlacklisted(*c)) continue;
        glm::vec3 w = planet->gameObject()->transform().TransformPoint(c->Capital()->MiddlePosition());
        float f = glm::dot(glm::normalize(w), glm::normalize(camera->transform().Position()));
        if (f > best) best = f, home = c;
    }
    ASSERT_TRUE(home);
    player->SelectCountryByKey(home->Key());
    settle();
    Engine::Canvas::LayoutAll();
    click(Engine::RectTransform::Of(rt.Find("UI/Content/SelectCountryPanel/Footer/Approve", true))->ScreenCenter());
    ASSERT_EQ(player->PlayerCountry(), home);
    ASSERT_TRUE(start->Running());
    settle();
    frames(1, "tutorial_0_capital.png");
    click(screen(*home->Capital()));
    ASSERT_EQ(start->CurrentTutorial(), 1);
    settle();
    frames(1, "tutorial_1_inspection.png");
    auto* step = dynamic_cast<TQ::Gameplay::Tutorial::InspectionTutorial*>(start->CurrentStep());
    ASSERT_TRUE(step && step->Target());
    Engine::Canvas::LayoutAll();
    const glm::vec2 hand = Engine::RectTransform::Of(rt.Find("UI/Content/TutorialPanel/Hand", true))->ScreenCenter();
    EXPECT_LE(glm::distance(hand, screen(*step->Target())), 4.0f);
    EXPECT_TRUE(rt.Find("UI/Content/TutorialPanel/Upper", true)->ActiveInHierarchy());

    // On to the plan step: the offer's inspect button, the inspection (stepped without
    // drawing), the attack panel's next button.
    std::shared_ptr<IRegion> target = step->Target();
    click(screen(*target));
    frames(2);
    Engine::Canvas::LayoutAll();
    click(Engine::RectTransform::Of(rt.Find("UI/Content/InspectionOfferPanel/Pay", true))->ScreenCenter());
    ASSERT_FALSE(start->Running());
    auto* exploredHost = rt.Find("TutorialEnemyExplored", true);
    ASSERT_NE(exploredHost, nullptr);
    auto* explored = exploredHost->GetComponent<EntitySystem>()->GetEntitiesOfType<TQ::Gameplay::Tutorial::TutorialSystem>()[0];
    for (int i = 0; i < 60 * 120 && !explored->Running(); ++i) rt.Step(1.0 / 60.0);
    ASSERT_TRUE(explored->Running());
    settle();
    Engine::Canvas::LayoutAll();
    click(Engine::RectTransform::Of(rt.Find("UI/Content/TutorialPanel/Next", true))->ScreenCenter());
    ASSERT_EQ(explored->CurrentTutorial(), 1);
    settle();
    frames(1, "tutorial_2_plan.png");
    auto* line = rt.Find("UI/Content/TutorialPanel/GuideLine", true);
    ASSERT_TRUE(line->ActiveInHierarchy());
    Engine::Canvas::LayoutAll();
    // The line runs from the capital to the target: its middle lies halfway.
    const glm::vec2 middle = (screen(*home->Capital()) + screen(*target)) * 0.5f;
    EXPECT_LE(glm::distance(Engine::RectTransform::Of(line)->ScreenCenter(), middle), 4.0f);
}
