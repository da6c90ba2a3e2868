/*
 * Steps a real runtime frame by frame and checks when the SaveLoad component brings queued values
 * to disk. Values go in through Saves(), and a flush shows either as a new inode of the save file
 * or in a Load without settings, which reads the stored value and not the queued one. Later tests
 * cover the single instance across scene loads and what ClearSaves wipes.
 */
#include <vector>

#include "SaveFixture.h"
#include "engine/scene/Runtime.h"
#include "engine/time/Time.h"
#include "framework/Economy/Currency/Wallet.h"

using Engine::LogLevel;
using Game::SaveSystem::Core::SaveManager;
using TQ::Gameplay::SaveLoad::SaveLoad;

class SaveLoadTest : public SaveFixture {
protected:
    // The base goes first, so the data directory is set before the runtime exists.
    void SetUp() override {
        SaveFixture::SetUp();
        runtime = std::make_unique<Engine::Runtime>();
    }
    // The runtime goes down while the test's asset root is still set; the base then puts the
    // original root back.
    void TearDown() override {
        runtime.reset();
        SaveFixture::TearDown();
    }
    // Queues a value, runs one frame, and tells whether the file was written in it.
    bool StepWithQueuedValue() {
        // The frame number makes each queued value differ from the last. The inode is taken after
        // queueing, so just a write inside Step counts. With no file yet it is 0, so the first
        // write counts as well.
        Saves().Save("Frame", static_cast<int>(Engine::Time::FrameCount() + 1));
        const auto before = SaveInode();
        runtime->Step(1.0 / 60);
        return SaveInode() != before;
    }
    std::unique_ptr<Engine::Runtime> runtime;
};

// The gap is 301 frames: 1 + 301 = 302, 302 + 301 = 603. The next flush would be at 904, past the
// 700 frames stepped here.
TEST_F(SaveLoadTest, FlushesOnTheFirstFrameAndEvery301FramesAfter) {
    runtime->CreateObject("SaveLoad")->AddComponent<SaveLoad>();
    std::vector<long> written;
    for (int i = 0; i < 700; ++i)
        if (StepWithQueuedValue()) written.push_back(Engine::Time::FrameCount());
    EXPECT_EQ(written, (std::vector<long>{1, 302, 603}));
}

// Nine frames pass without the component, so its first frame is 10. The schedule counts from
// there: 10 + 301 = 311, then 612.
TEST_F(SaveLoadTest, StartingLaterFlushesFromThatFrame) {
    for (int i = 0; i < 9; ++i) runtime->Step(1.0 / 60);
    runtime->CreateObject("SaveLoad")->AddComponent<SaveLoad>();
    std::vector<long> written;
    for (int i = 0; i < 700; ++i)
        if (StepWithQueuedValue()) written.push_back(Engine::Time::FrameCount());
    EXPECT_EQ(written, (std::vector<long>{10, 311, 612}));
}

TEST_F(SaveLoadTest, DeferredValueReadsOldBeforeTheFlushAndNewAfter) {
    runtime->CreateObject("SaveLoad")->AddComponent<SaveLoad>();
    Saves().Save("Score", 1);
    runtime->Step(1.0 / 60);  // frame 1 flushes
    // Queued just after the flush of frame 1, so it waits until frame 302. The loop stops at 301,
    // the last frame that still reads the old value.
    Saves().Save("Score", 2);
    while (Engine::Time::FrameCount() < 301) runtime->Step(1.0 / 60);
    EXPECT_EQ(Saves().Load("Score", 0), 1);
    runtime->Step(1.0 / 60);  // frame 302
    EXPECT_EQ(Saves().Load("Score", 0), 2);
    EXPECT_EQ(Saves().Load("Score", 0, Cache()), 2);
}

TEST_F(SaveLoadTest, BackgroundFocusLossAndQuitFlush) {
    runtime->CreateObject("SaveLoad")->AddComponent<SaveLoad>();
    runtime->Step(1.0 / 60);
    // No frame is stepped from here on, so the later writes can come only from the pause, focus
    // and quit calls.
    const long stamp = SaveLoad::Instance()->SaveTimeStamp();

    Saves().Save("K", 1);
    runtime->SetApplicationPause(true);
    EXPECT_EQ(Saves().Load("K", 0), 1);
    runtime->SetApplicationPause(false);

    Saves().Save("K", 2);
    runtime->SetApplicationFocus(true);
    EXPECT_EQ(Saves().Load("K", 0), 1) << "gaining focus writes nothing";
    runtime->SetApplicationFocus(false);
    EXPECT_EQ(Saves().Load("K", 0), 2);

    // The periodic schedule is left as it was.
    EXPECT_EQ(SaveLoad::Instance()->SaveTimeStamp(), stamp);

    Saves().Save("K", 3);
    runtime->Quit();
    EXPECT_EQ(Saves().Load("K", 0), 3);
}

TEST_F(SaveLoadTest, FlushAlsoWritesChangedPreferences) {
    runtime->CreateObject("SaveLoad")->AddComponent<SaveLoad>();
    // Nothing is queued in the save manager, so the flush has to write preferences even then. The
    // value is 0, which is why the test asks for the key and not for the number.
    Engine::Prefs::SetInt("Music_SETTING", 0);
    runtime->Step(1.0 / 60);
    Restart();
    EXPECT_TRUE(Engine::Prefs::HasKey("Music_SETTING"));
}

TEST_F(SaveLoadTest, InstanceIsMadeOnDemandAndKeptAcrossLoads) {
    SaveLoad* made = SaveLoad::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(SaveLoad::Instance(), made);
    EXPECT_EQ(made->DefaultSlot(), 0);
    runtime->LoadSceneNow(Engine::Json{{"objects", Engine::Json::array()}}, "Other");
    EXPECT_EQ(SaveLoad::Instance(), made);
    EXPECT_EQ(runtime->FindObjectsOfType<SaveLoad>(true).size(), 1u);
}

// The scene brings its own SaveLoad while the first one lives on. After the second load and one
// frame, just the first may be left, or two components would flush.
TEST_F(SaveLoadTest, ASceneLoadedAgainDoesNotLeaveASecondFlusher) {
    const Engine::Json scene{{"objects", {{{"name", "SaveLoad"}, {"components", {{{"$type", "TQ.Gameplay.SaveLoad.SaveLoad"}}}}}}}};
    runtime->LoadSceneNow(scene, "Game");
    SaveLoad* kept = SaveLoad::Instance();
    ASSERT_NE(kept, nullptr);
    runtime->Step(1.0 / 60);
    runtime->LoadSceneNow(scene, "Game");
    runtime->Step(1.0 / 60);
    EXPECT_EQ(SaveLoad::Instance(), kept);
    EXPECT_EQ(runtime->FindObjectsOfType<SaveLoad>(true).size(), 1u);
}

// A is already on disk and B is only queued. The flush after the clear would bring B back if the
// queue had survived.
TEST_F(SaveLoadTest, ClearSavesWipesTheQueueToo) {
    auto* saveLoad = SaveLoad::Instance();
    Saves().Save("A", 1, Cache());
    Saves().Save("B", 2);
    Engine::Prefs::SetInt("X_SETTING", 1);
    saveLoad->ClearSaves();
    Saves().SaveCacheToDisk();
    EXPECT_EQ(Saves().Load("A", 0), 0);
    EXPECT_EQ(Saves().Load("B", 0), 0);
    EXPECT_FALSE(Engine::Prefs::HasKey("X_SETTING"));
}

TEST_F(SaveLoadTest, ClearSavesZeroesTheWalletThroughItsEvent) {
    using TQ::Gameplay::Currency::ResourceType;
    using TQ::Gameplay::Currency::Wallet;
    const Engine::Json scene{{"objects",
                              {{{"name", "SaveLoad"}, {"components", {{{"$type", "TQ.Gameplay.SaveLoad.SaveLoad"}}}}},
                               {{"name", "Wallet"}, {"components", {{{"$type", "TQ.Gameplay.Currency.Wallet"}}}}}}}};
    runtime->LoadSceneNow(scene, "Game");
    Wallet* wallet = Wallet::Instance();
    ASSERT_NE(wallet, nullptr);
    wallet->Add(ResourceType::Soft, 50.0f);
    int changes = 0;
    // Subscribed after the 50 were added, so the count covers the clear alone. All balances go to
    // zero with one event.
    wallet->OnDataChanged += [&](Wallet&) { ++changes; };
    SaveLoad::Instance()->ClearSaves();
    EXPECT_EQ(wallet->Get(ResourceType::Soft).Value(), 0.0f);
    EXPECT_EQ(changes, 1) << "the zero balances are queued like any change";
    // Both live on across a scene load; the next clear still reaches the wallet.
    runtime->LoadSceneNow(scene, "Game");
    wallet->Add(ResourceType::Soft, 5.0f);
    SaveLoad::Instance()->ClearSaves();
    EXPECT_EQ(Wallet::Instance(), wallet);
    EXPECT_EQ(wallet->Get(ResourceType::Soft).Value(), 0.0f);
}
