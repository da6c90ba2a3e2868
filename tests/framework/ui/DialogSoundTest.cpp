// The shared dialogs' buttons click through the scene's audio system.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/assets/Assets.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/LogOutput.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/AudioSystem/Core/AudioSystemBase.h"
#include "framework/UI/ConfirmationPanel/ConfirmationPanel.h"
#include "framework/UI/ConfirmationPanel/InformationPanel.h"
#include "support/TempDir.h"

namespace {
// TempDir is declared before the runtime, and members are destroyed in reverse order, so the data
// directory outlives everything in the scene that might use it.
class DialogSound : public ::testing::Test {
protected:
    void SetUp() override {
        // The console switch is shared by the whole process, so TearDown turns it back on for the
        // tests that follow.
        Engine::LogOutput::SetConsole(false);
        if (const char* root = std::getenv("ORB_ASSETS")) Engine::Assets::SetRoot(root);
        Engine::Assets::ClearCache();
        Engine::Prefs::SetDataDirectory(data.Path());
        // Chosen before the audio system is created, so the test needs no sound device.
        Engine::Audio::UseSilent();
        audio = rt.CreateObject("AudioSystem")->AddComponent<Game::AudioSystem::Core::AudioSystemBase>();
        // The creator must work on the same mixer the test later asks for its "SFX" group, as the
        // two group pointers are compared.
        audio->AudioCreator().SetMixer(&Engine::Audio::Mixer());
        ui = rt.CreateObject("UI");
        ui->AddComponent<Engine::RectTransform>();
        ui->AddComponent<Engine::Canvas>();
    }
    void TearDown() override { Engine::LogOutput::SetConsole(true); }

    TestSupport::TempDir data{"orb-dialog-sound"};
    Engine::Runtime rt;
    Game::AudioSystem::Core::AudioSystemBase* audio = nullptr;
    Engine::GameObject* ui = nullptr;
};
}  // namespace

TEST_F(DialogSound, EveryDialogButtonPlaysTheClick) {
    auto* confirmation = rt.Instantiate("UI/Panels/ConfirmationPanel", ui)->GetComponent<TQ::UI::ConfirmationPanel>();
    auto* information = rt.Instantiate("UI/Panels/InformationPanel", ui)->GetComponent<TQ::UI::InformationPanel>();
    ASSERT_TRUE(confirmation && information);
    struct Case {
        TQ::UI::UIPanel* panel;
        const char* button;
    };
    // The three cases share one scene and one audio system. A press closes its dialog, so each
    // round shows its panel again, including confirmation for its second button.
    for (Case c : {Case{confirmation, "Window/Confirm"}, Case{confirmation, "Window/Cancel"}, Case{information, "Window/Close"}}) {
        if (c.panel == confirmation) confirmation->Show("Sure?", "Yes", nullptr, nullptr);
        else information->Show(std::string("Note"), "Done", nullptr, nullptr);
        auto* object = c.panel->gameObject()->FindChild(c.button);
        ASSERT_NE(object, nullptr) << c.button;
        object->GetComponent<Engine::Button>()->Press();
        auto* sfx = audio->AudioCreator().GetChannel("SFX");
        ASSERT_NE(sfx, nullptr) << c.button;
        // Looked up only after the press, as the click is what the press is expected to have
        // started.
        auto* click = sfx->Find("ButtonClick");
        ASSERT_NE(click, nullptr) << c.button;
        EXPECT_EQ(click->ClipName(), "ButtonClick");
        EXPECT_TRUE(click->Source()->IsPlaying());
        EXPECT_EQ(click->AudioMixerGroup(), Engine::Audio::Mixer().FindGroup("SFX"));
        // The dialog closed as before.
        EXPECT_FALSE(c.panel->gameObject()->ActiveInHierarchy()) << c.button;
        // Silences this round's click; otherwise it could still be playing in the next round and
        // satisfy the check there without a new one.
        audio->AudioCreator().HardStopAllActiveAudio();
    }
}
