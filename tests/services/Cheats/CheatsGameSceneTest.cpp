// The shipped game scene with and without the developer switch: a developer build boots the
// cheat system right after the UI service, with the cheat panel and the test button in the
// UI and the purchase hook bound; a release build leaves them all out without a complaint.
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "support/GameSceneSession.h"
#include "support/OwnProcess.h"
#include "support/TempDir.h"

#ifdef ORB_CHEATS
#include "screens/Cheats/CheatPanel.h"
#include "screens/Cheats/TestAIButton.h"
#include "services/Cheats/CheatSystem.h"
#include "services/Cheats/TestIAP.h"
#endif

using TestSupport::Findings;
using TestSupport::InOwnProcess;

TEST(CheatsInTheGameScene, OnlyADeveloperBuildPlacesThem) {
    TestSupport::TempDir temp("orb-cheats-scene");
    std::string run = InOwnProcess([&](Findings& f) {
        // Read as built, before the first frame runs the boot.
        TestSupport::GameSceneSession game(temp.Path(), 0);
        f.Expect(game.loaded, "the game scene did not load");
        if (!game.loaded) return;
        const auto& log = game.log;
        auto* systems = game.Systems();
        f.Expect(systems && systems->SystemList(), "no boot list");
        if (!systems || !systems->SystemList()) return;
        const auto& list = *systems->SystemList();
        f.Expect(list.size() > 2 && list[1].ObjectHandler() && list[1].ObjectHandler()->Name() == "UIService",
                 "the UI service is not second in the boot list");
        if (list.size() < 3) return;
        Engine::GameObject* afterUi = list[2].ObjectHandler();
        f.Expect(!log.Contains(Engine::LogLevel::Error, "Cheat") && !log.Contains(Engine::LogLevel::Error, "TestAI"),
                 "an error about a cheat object");
#ifdef ORB_CHEATS
        f.Expect(afterUi && afterUi->GetComponent<TQ::Cheats::CheatSystem>(), "the cheat system does not follow the UI service");
        auto* ui = systems->GetSystemOfType<TQ::UI::UIService>();
        f.Expect(ui && ui->GetElementByType<TQ::UI::CheatPanel>(), "no cheat panel in the UI");
        f.Expect(ui && ui->GetElementByType<TQ::UI::TestAIButton>(), "no test button in the UI");
        auto* hook = game.runtime.Find("TestIAP");
        f.Expect(hook && hook->GetComponent<TestIAP>(), "no purchase hook in the scene");
#else
        f.Expect(game.runtime.Find("TestIAP") == nullptr, "a release build holds the purchase hook");
        f.Expect(!afterUi || afterUi->Name() != "CheatSystem", "a release build boots a cheat system");
        f.Expect(game.runtime.Find("CheatSystem") == nullptr, "a release build holds a cheat system object");
        for (const auto& entry : list) f.Expect(entry.ObjectHandler() != nullptr, "a boot entry without its object");
#endif
    });
    EXPECT_EQ(run, "");
}
