// The nuke tutorial in an offscreen window: the unlock's ticket in the reward list
// (tutorial_3_nuke_reward.png), then, after its get button, the hand on the nuke button
// with the tutorial's message (tutorial_4_nuke.png). The waits run without drawing.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/scene/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "gameplay/Controllers/GameplayEventTracker.h"
#include "gameplay/Controllers/PlayerCountryHandler.h"
#include "meta/Tutorial/TutorialSystem.h"
#include "meta/Tutorial/TutorialTriggers.h"
#include "presentation/CameraSystem/CameraAnimationComponent.h"
#include "world/Countries/CountryExceptor.h"
#include "world/Planet/CountryHandler.h"
#include "WindowGame.h"

// Drives one game from the country choice to the tutorial step on the nuke button. A country is
// chosen and approved, fight events are raised on the tracker instead of being fought, and the
// reward is taken by a click. Each stage needs the one before it, so the asserts between them stop
// the run at the first stage that fails.
TEST(TutorialScreenshots, TheNukeRewardAndTheNukeButtonStep) {
    TestSupport::WindowGame game("orb-nuke-tutorial-shots");
    game.pendingTutorials = {TQ::Gameplay::Tutorial::NukeTutorialTrigger::SaveKey};
    ASSERT_NO_FATAL_FAILURE(game.Open("en"));
    Engine::Runtime& rt = *game.rt;
    // Layout runs first so the centre is read from current positions; press and release share that
    // one point, which makes them a tap.
    auto click = [&](const char* path) {
        Engine::Canvas::LayoutAll();
        const glm::vec2 at = Engine::RectTransform::Of(rt.Find(path, true))->ScreenCenter();
        game.Press(at);
        game.Release(at);
    };
    // Each step is a sixtieth of a second of game time, so quietly(90) passes 1.5 seconds.
    auto quietly = [&](int steps) {
        for (int i = 0; i < steps; ++i) rt.Step(1.0 / 60.0);
    };
    quietly(60);
    ASSERT_NO_FATAL_FAILURE(game.FindParts());
    std::shared_ptr<ICountry> home;
    for (const auto& c : game.countries->Countries())
        if (c->Regions().size() >= 3 && !game.countries->Exceptor().IsBlacklisted(*c)) {
            home = c;
            break;
        }
    ASSERT_TRUE(home);
    game.player->SelectCountryByKey(home->Key());
    // Waits for the camera flight to end, for at most 900 steps or 15 game seconds, so an endless
    // flight cannot hang the test.
    for (int i = 0; i < 900 && game.animation->IsFlying(); ++i) quietly(1);
    click("UI/Content/SelectCountryPanel/Footer/Approve");
    ASSERT_EQ(game.player->PlayerCountry(), home);
    for (int i = 0; i < 900 && game.animation->IsFlying(); ++i) quietly(1);

    auto* host = rt.Find("TutorialNuke", true);
    ASSERT_NE(host, nullptr);
    auto* nuke = host->GetComponent<EntitySystem>()->GetEntitiesOfType<TQ::Gameplay::Tutorial::TutorialSystem>().at(0);
    auto* bus = SystemHandlerExtension::GetEntitySystemComponent<TQ::Gameplay::Controllers::GameplayEventTracker>(*game.systems);
    ASSERT_NE(bus, nullptr);
    // Three events go straight to the tracker's listeners, so no battle has to be played before
    // the ticket is expected.
    for (int i = 0; i < 3; ++i) bus->OnEventTriggered.Invoke("player_fight", nullptr);
    quietly(90);
    ASSERT_TRUE(rt.Find("UI/Content/RewardListPanel", true)->ActiveInHierarchy()) << "the nuke's ticket did not show";
    game.Frames(20, "tutorial_3_nuke_reward.png");
    click("UI/Content/RewardListPanel/Window/Get");
    quietly(3);
    ASSERT_TRUE(nuke->Running());
    ASSERT_EQ(nuke->CurrentTutorial(), 1);
    game.Frames(10, "tutorial_4_nuke.png");
    Engine::Canvas::LayoutAll();
    const glm::vec2 hand = Engine::RectTransform::Of(rt.Find("UI/Content/TutorialPanel/Hand", true))->ScreenCenter();
    const glm::vec2 button = Engine::RectTransform::Of(rt.Find("UI/Content/MainPanel/Safe/RightBar/Nuke", true))->ScreenCenter();
    // The limit is a straight-line distance: an offset of (2, 3) gives about 3.6 and passes, while
    // (3, 3) gives about 4.2 and fails.
    EXPECT_LE(glm::distance(hand, button), 4.0f);
    EXPECT_EQ(rt.Find("UI/Content/TutorialPanel/Upper/Text", true)->GetComponent<Engine::Label>()->Text(),
              "Your nuke is ready! Tap it and strike an enemy region.");
}
