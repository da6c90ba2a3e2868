// Every button of the attack, battle, planning and reward screens clicks through the
// scene's audio system, and keeps doing what it did.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/assets/Assets.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/LogOutput.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/AudioSystem/Core/AudioSystemBase.h"
#include "screens/Attack/AttackPanel.h"
#include "support/TempDir.h"

// Instantiates eight panel templates under one canvas, in a runtime that also holds an audio
// system component, and presses every button found in them. After each press the "ButtonClick"
// sound must exist in the "SFX" channel and be playing. The panels stay under the canvas when the
// loop ends, so the last part can reuse the attack panel to check its callback.
TEST(ScreenSound, EveryButtonOfTheScreensPlaysTheClick) {
    Engine::LogOutput::SetConsole(false);
    // The asset root is replaced only if the environment variable is set; otherwise whatever root
    // is already configured stays in force.
    if (const char* root = std::getenv("ORB_ASSETS")) Engine::Assets::SetRoot(root);
    Engine::Assets::ClearCache();
    TestSupport::TempDir data("orb-screen-sound");
    Engine::Prefs::SetDataDirectory(data.Path());
    Engine::Audio::UseSilent();
    Engine::Runtime rt;
    auto* audio = rt.CreateObject("AudioSystem")->AddComponent<Game::AudioSystem::Core::AudioSystemBase>();
    audio->AudioCreator().SetMixer(&Engine::Audio::Mixer());
    auto* ui = rt.CreateObject("UI");
    ui->AddComponent<Engine::RectTransform>();
    ui->AddComponent<Engine::Canvas>();
    int buttons = 0;
    for (const char* panel : {"AttackPanel", "FightingPanel", "PlanningPanel", "NukePanel", "LastCountryPopUP", "RewardListPanel",
                              "ADSkipPanel", "InterstitialPopUp"}) {
        auto* root = rt.Instantiate(std::string("UI/Panels/") + panel, ui);
        ASSERT_NE(root, nullptr) << panel;
        root->SetActive(true);
        for (auto* button : root->GetComponentsInChildren<Engine::Button>(true)) {
            // An inactive button is switched on first, so that it is pressed in the same state as
            // a visible one.
            button->gameObject()->SetActive(true);
            root->SetActive(true);  // a button that closes its panel
            button->Press();
            ++buttons;
            auto* sfx = audio->AudioCreator().GetChannel("SFX");
            ASSERT_NE(sfx, nullptr) << panel;
            auto* click = sfx->Find("ButtonClick");
            ASSERT_NE(click, nullptr) << button->gameObject()->Path();
            EXPECT_TRUE(click->Source()->IsPlaying()) << button->gameObject()->Path();
            // Silences the click before the next press. Without it, the next button could pass on
            // the sound its predecessor left playing.
            audio->AudioCreator().HardStopAllActiveAudio();
        }
    }
    // The fixed total catches a template that loses its buttons, since a panel with none would
    // pass the loop without a single check.
    EXPECT_EQ(buttons, 16);
    // A listener from code still runs after the click.
    auto* attack = ui->GetComponentInChildren<TQ::UI::AttackPanel>(true);
    int attacks = 0;
    // Registered after the loop has already pressed the panel's buttons, so only the press below
    // can count.
    attack->RegisterAttackCallback([&] { ++attacks; });
    attack->gameObject()->FindChild("Attack")->GetComponent<Engine::Button>()->Press();
    EXPECT_EQ(attacks, 1);
    Engine::LogOutput::SetConsole(true);
}
