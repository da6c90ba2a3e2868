// Offer phrases: one at a time through the shell, a phrase dropped during the cool-down, and a
// pop-up's phrase when it becomes active.
#include "AudioFixture.h"

#include "framework/AudioSystem/VoiceSoundShell.h"

using Game::AudioSystem::VoiceSoundShell;

namespace AudioTest {
namespace {

// Each test builds a scene with a shell that has a 0.5 s cool-down and an inactive pop-up that
// speaks through it, then reads the "SFX" keys to see which phrases got through.
class VoiceSoundShellTest : public AudioFixture {
protected:
    void BuildWith(float chance) {
        Build(false, true,
              nlohmann::json::array({{{"name", "Voice"}, {"components", {{{"$type", "Game.AudioSystem.VoiceSoundShell"}, {"_coolDown", 0.5}}}}},
                                     {{"name", "PopUp"},
                                      {"active", false},
                                      {"components", {{{"$type", "OfferEnableSound"}, {"_chance", chance}, {"_phrases", {"Short", "Long"}}}}}}}));
        shell = VoiceSoundShell::Instance();
        ASSERT_NE(shell, nullptr);
        // The pop-up starts inactive, so the search has to include inactive objects.
        auto sounds = runtime->FindObjectsOfType<OfferEnableSound>(true);
        ASSERT_EQ(sounds.size(), 1u);
        popUp = sounds[0]->gameObject();
    }
    VoiceSoundShell* shell = nullptr;
    Engine::GameObject* popUp = nullptr;
};

}  // namespace

TEST_F(VoiceSoundShellTest, APhraseDuringTheCoolDownIsDropped) {
    BuildWith(100);
    EXPECT_TRUE(shell->PlaySound({"Short"}));
    EXPECT_EQ(Keys("SFX"), std::vector<std::string>{"Short"});
    EXPECT_FALSE(shell->PlaySound({"Long"}));
    Frames(1, 0.25);
    EXPECT_FALSE(shell->PlaySound({"Long"})) << "0.25 s into the 0.5 s cool-down";
    // These two frames bring the total to 0.75 s, past the cool-down.
    Frames(2, 0.25);
    EXPECT_FALSE(shell->CoolingDown());
    EXPECT_TRUE(shell->PlaySound({"Long"}));
    auto keys = Keys("SFX");
    // Two refused calls and one accepted call leave a single "Long", so refused phrases are not
    // queued for later.
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "Long"), 1);
}

TEST_F(VoiceSoundShellTest, APopUpBecomingActiveSaysOneOfItsPhrases) {
    BuildWith(100);
    popUp->SetActive(true);
    auto keys = Keys("SFX");
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_TRUE(keys[0] == "Short" || keys[0] == "Long") << keys[0];
    EXPECT_TRUE(shell->CoolingDown());
    popUp->SetActive(false);
    // No frame runs between the two activations, so no time passes and the cool-down still holds.
    popUp->SetActive(true);
    EXPECT_EQ(Keys("SFX").size(), 1u) << "the second phrase came inside the cool-down";
}

TEST_F(VoiceSoundShellTest, ANegativeChanceNeverSpeaks) {
    BuildWith(-1);
    for (int i = 0; i < 20; ++i) {
        popUp->SetActive(true);
        popUp->SetActive(false);
        // Three frames make 0.75 s, longer than the 0.5 s cool-down. Each activation therefore
        // meets a free shell, and the silence can only come from the chance.
        Frames(3, 0.25);
    }
    EXPECT_TRUE(Keys("SFX").empty());
}

}  // namespace AudioTest
