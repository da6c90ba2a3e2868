// One looping battle sound for all running battles, over the shipped library.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "engine/assets/Assets.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/LogOutput.h"
#include "engine/core/Random.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Runtime.h"
#include "framework/AudioSystem/Core/AudioSystemBase.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "gameplay/Controllers/Battle/BattleHandler.h"
#include "gameplay/Controllers/Battle/BattleSound.h"
#include "support/TempDir.h"

using namespace TQ::Gameplay::Controllers;
using Game::AudioSystem::Core::AudioController;

namespace {
// Drives the battle sound purely through the battle handler's events: Start() and End() invoke
// them by hand, so no region, route or frame is needed to begin or end a battle.
class BattleSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::LogOutput::SetConsole(false);
        // The asset root, the cache and the console switch belong to the whole process, so the old
        // root is kept here and put back in TearDown(); otherwise later tests in the same binary
        // would load from this one's root.
        previousRoot = Engine::Assets::Root();
        if (const char* root = std::getenv("ORB_ASSETS")) Engine::Assets::SetRoot(root);
        Engine::Assets::ClearCache();
        Engine::Prefs::SetDataDirectory(data.Path());
        Engine::Audio::UseSilent();
        // A fixed seed makes the draw between the two loop keys repeatable from run to run.
        Engine::Random::Global().Seed(21);
        audio = rt.CreateObject("AudioSystem")->AddComponent<Game::AudioSystem::Core::AudioSystemBase>();
        audio->AudioCreator().SetControllerTemplate({"AudioSystem/AudioController"});
        host = rt.CreateObject("Controllers")->AddComponent<EntitySystem>();
        // The handler joins the host before the sound is initialized, because Initialize() is
        // given that host to connect the two.
        battles = host->AddEntityComponent(std::make_shared<BattleHandler>());
        sound = host->AddEntityComponent(std::make_shared<BattleSound>());
        sound->SetDamageKeys({{"BattleLoop1"}, {"BattleLoop2"}});
        sound->Initialize(*host);
    }
    void TearDown() override {
        Engine::Assets::SetRoot(previousRoot);
        Engine::Assets::ClearCache();
        Engine::LogOutput::SetConsole(true);
    }
    // The region is null and the list empty, so the sound has to work from the event alone.
    void Start() { battles->OnBattleStart.Invoke(nullptr, {}); }
    void End(bool conquered = false) { battles->OnBattleEnd.Invoke(nullptr, nullptr, {}, conquered); }
    size_t InUse() { return audio->AudioCreator().InUse().size(); }

    TestSupport::TempDir data{"orb-battle-sound"};
    std::filesystem::path previousRoot;
    Engine::Runtime rt;
    Game::AudioSystem::Core::AudioSystemBase* audio = nullptr;
    EntitySystem* host = nullptr;
    BattleHandler* battles = nullptr;
    BattleSound* sound = nullptr;
};
}  // namespace

TEST_F(BattleSoundTest, TwoBattlesShareOneLoopThatTheFirstEndStops) {
    Start();
    AudioController* loop = sound->CurrentController();
    ASSERT_NE(loop, nullptr);
    EXPECT_TRUE(loop->Key() == "BattleLoop1" || loop->Key() == "BattleLoop2") << loop->Key();
    EXPECT_EQ(loop->ClipName(), loop->Key());
    EXPECT_TRUE(loop->Loop());
    EXPECT_TRUE(loop->Source()->IsPlaying());
    Start();
    EXPECT_EQ(sound->CurrentController(), loop);
    // A second loop started behind the current one would not show in CurrentController(), but it
    // would raise this count to 2.
    EXPECT_EQ(InUse(), 1u);
    // It loops on past its 4 s clip.
    for (int i = 0; i < 40; ++i) rt.Step(0.25);
    EXPECT_EQ(sound->CurrentController(), loop);
    EXPECT_TRUE(loop->Source()->IsPlaying());

    End(true);  // the first of the two ends; the other battle goes on in silence
    EXPECT_EQ(sound->CurrentController(), nullptr);
    EXPECT_FALSE(loop->HandedOut());
    EXPECT_EQ(InUse(), 0u);
    // The second battle's end arrives with no loop left, so it has nothing to give back and the
    // count stays at 0 instead of being released twice.
    End();
    EXPECT_EQ(InUse(), 0u);
    Start();
    ASSERT_NE(sound->CurrentController(), nullptr);
    EXPECT_EQ(InUse(), 1u);
}

TEST_F(BattleSoundTest, AnEndWithNoLoopTouchesNoOtherSound) {
    auto* click = audio->AudioCreator().PlaySimpleSFX("ButtonClick");
    End();
    EXPECT_TRUE(click->HandedOut());
    // The loop's player was stopped by someone else and now plays another sound.
    Start();
    // This stops the loop behind the sound's back. The pool may hand the same player out again for
    // the fanfare, so the end of the battle must not stop whatever that player plays now.
    audio->AudioCreator().HardStopAllActiveAudio();
    auto* other = audio->AudioCreator().Play("ConquestFanfare");
    End();
    EXPECT_TRUE(other->HandedOut());
    EXPECT_TRUE(other->Source()->IsPlaying());
    // The next battle starts a loop of its own.
    Start();
    ASSERT_NE(sound->CurrentController(), nullptr);
    EXPECT_NE(sound->CurrentController(), other);
}

TEST_F(BattleSoundTest, TheLoopIsEitherKeyAndAHostWithoutBattlesIsLeftAlone) {
    // If both keys are equally likely, twenty draws miss one of them about once in 524,288 seeds
    // (2 / 2^20).
    std::set<std::string> keys;
    for (int i = 0; i < 20; ++i) {
        Start();
        keys.insert(sound->CurrentController()->Key());
        End();
    }
    EXPECT_EQ(keys, (std::set<std::string>{"BattleLoop1", "BattleLoop2"}));

    auto* lonely = rt.CreateObject("Other")->AddComponent<EntitySystem>();
    auto alone = std::make_shared<BattleSound>();
    lonely->AddEntityComponent(alone);
    alone->Initialize(*lonely);
    // This host has no battle handler to raise the events, so the two handlers are called
    // directly.
    alone->BattleEnd(nullptr, nullptr, {}, false);
    EXPECT_EQ(alone->CurrentController(), nullptr);
    // No keys: no sound.
    alone->BattleStart(nullptr, {});
    EXPECT_EQ(alone->CurrentController(), nullptr);
}
