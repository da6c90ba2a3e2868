// The start tutorial in an offscreen window: after the approval the capital step
// (tutorial_0_capital.png), after the tap on the capital the inspection step with its hand,
// circle and message over the nearest enemy region (tutorial_1_inspection.png).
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

TEST(TutorialScreenshots, TheCapitalAndTheInspectionSteps) {
    TestSupport::WindowGame game("orb-tutorial-shots");
    ASSERT_NO_FATAL_FAILURE(game.Open("en"));
    Engine::Runtime& rt = *game.rt;
    auto frames = [&](int n, const std::string& shot = "") { game.Frames(n, shot); };
    auto click = [&](glm::vec2 at) {
        Engine::Input::InjectPointerMove(at);
        Engine::Input::InjectPointerDown(0, at);
        frames(1);
        Engine::Input::InjectPointerMove(at);
        Engine::Input::InjectPointerUp(0, at);
        frames(1);
    };
    frames(120);
    auto* systems = rt.FindObjectOfType<SystemHandler>();
    ASSERT_NE(systems, nullptr);
    auto* player = SystemHandlerExtension::GetEntitySystemComponent<PlayerCountryHandler>(*systems);
    auto* countries = TQ::Gameplay::Planet::CountryHandler::From(systems);
    auto* planet = systems->GetSystemOfType<TQ::Gameplay::Planet::PlanetSystem>();
    auto* rig = systems->GetSystemOfType<TQ::Gameplay::CameraSystem::CameraController>();
    TQ::Gameplay::CameraSystem::CameraAnimationComponent* animation = nullptr;
    ASSERT_TRUE(player && countries && planet && rig && rig->Camera() && rig->TryGetEntityComponent(animation));
    Engine::Camera* camera = rig->Camera();
    auto settle = [&] {
        for (int i = 0; i < 900 && animation->IsFlying(); ++i) frames(1);
        frames(30);
    };
    auto screen = [&](const IRegion& r) {
        glm::vec3 p = camera->WorldToScreenPoint(planet->gameObject()->transform().TransformPoint(r.MiddlePosition()));
        return glm::vec2(p.x, p.y);
    };
    auto* host = rt.Find("TutorialStart", true);
    ASSERT_NE(host, nullptr);
    // The scene holds the host outside its boot list; it boots here, after the gameplay host.
    systems->AddSystem(host);
    host->GetComponent<EntitySystem>()->Initialize(*systems);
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
    click(Engine::RectTransform::Of(rt.Find("UI/SelectCountryPanel/Footer/Approve", true))->ScreenCenter());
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
    const glm::vec2 hand = Engine::RectTransform::Of(rt.Find("UI/TutorialPanel/Hand", true))->ScreenCenter();
    EXPECT_LE(glm::distance(hand, screen(*step->Target())), 4.0f);
    EXPECT_TRUE(rt.Find("UI/TutorialPanel/Upper", true)->ActiveInHierarchy());
}
