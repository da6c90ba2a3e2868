/*
 * Takes a wallet through saving and loading as the game scene does it, with a SaveObserver between
 * wallet and save manager. A change to a balance makes the observer queue the wallet,
 * SaveCacheToDisk writes it, and the next Start loads it into a new wallet. The tests also feed it
 * records of the wrong shape and switch its object off.
 */
#include "SaveFixture.h"
#include "engine/scene/Runtime.h"
#include "framework/Economy/Currency/Wallet.h"
#include "framework/SaveSystem/SaveLoad/SaveObserver.h"

using Engine::LogLevel;
using Game::SaveSystem::Core::SaveManager;
using Game::SaveSystem::Core::SMSettings;
using TQ::Gameplay::Base::BigNumber;
using TQ::Gameplay::Currency::ResourceType;
using TQ::Gameplay::Currency::Wallet;

namespace {

// The wallet and its observer as scene data, the way the game scene holds them.
const char* SceneText = R"({
  "name": "WalletScene",
  "objects": [
    { "name": "Wallet", "components": [ { "$type": "TQ.Gameplay.Currency.Wallet" } ] },
    { "name": "WalletSaver", "components": [
      { "$type": "TQ.Gameplay.SaveLoad.SaveObserver", "lookUpObjects": [ { "$ref": "Wallet" } ], "initMode": 0 } ] }
  ]
})";

}  // namespace

class WalletSaveTest : public SaveFixture {
protected:
    void TearDown() override {
        runtime.reset();
        SaveFixture::TearDown();
    }
    // A new process with the scene loaded; the wallet is loaded by its observer.
    Wallet& Start() {
        // The old scene goes first, then the manager and its queue. A wallet reference from an
        // earlier Start is dead from here on.
        runtime.reset();
        Restart();
        runtime = std::make_unique<Engine::Runtime>();
        EXPECT_TRUE(runtime->LoadSceneNow(Engine::Json::parse(SceneText), "WalletScene"));
        auto* wallet = runtime->FindObjectOfType<Wallet>();
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
        // return one.
        EXPECT_NE(wallet, nullptr);
        return *wallet;
    }
    // Compares the printed form, which is shortened for large amounts: 1500 reads as 1.5K.
    std::string Soft(Wallet& w) { return w.Get(ResourceType::Soft).Value().ToString(); }
    std::unique_ptr<Engine::Runtime> runtime;
};

TEST_F(WalletSaveTest, BalancesAreSavedUnderSlot0WalletAndLoadedAtTheNextStart) {
    Wallet& wallet = Start();
    wallet.Add(ResourceType::Soft, BigNumber(1500.0f));
    wallet.Add(ResourceType::Hard, 7.0f);
    Saves().SaveCacheToDisk();
    EXPECT_NE(SaveText().find("\"Slot0_Wallet\""), std::string::npos);

    Wallet& again = Start();
    EXPECT_EQ(Soft(again), "1.5K");
    EXPECT_EQ(again.Get(ResourceType::Hard).Value().ToString(), "7");
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// The wallet stands at 15 in memory, but only the 10 were flushed. Start throws the queued change
// away, as a crash would.
TEST_F(WalletSaveTest, UnflushedChangesAreLostAtACrashButNotTheFlushedOnes) {
    Wallet& wallet = Start();
    wallet.Add(ResourceType::Soft, 10.0f);
    Saves().SaveCacheToDisk();
    wallet.Add(ResourceType::Soft, 5.0f);  // never flushed
    EXPECT_EQ(Soft(Start()), "10");
}

// The name becomes part of the test's name, so it has to be unique and made of letters, digits or
// underscores. The store function must write through with the cache settings, since Start replaces
// the manager and a queued record would be lost.
struct WrongWallet {
    const char* name;
    std::function<void(Game::SaveSystem::Core::SaveManager&)> store;
};

class WalletWrongRecordTest : public WalletSaveTest, public ::testing::WithParamInterface<WrongWallet> {};

// The bad record is on disk before the wallet exists, so it is met at the first load. Each
// resource must then read 0, and a later flush must replace the bad record with a good one.
TEST_P(WalletWrongRecordTest, FallsBackToZeroBalancesWithAnError) {
    GetParam().store(Saves());
    Wallet& wallet = Start();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Save record Wallet is not a list of balances"));
    for (int i = 0; i < wallet.ResourcesCount(); ++i)
        EXPECT_EQ(wallet.Get(static_cast<ResourceType>(i)).Value().ToString(), "0");
    // The wallet goes on working and saving.
    wallet.Add(ResourceType::Soft, 3.0f);
    Saves().SaveCacheToDisk();
    EXPECT_EQ(Soft(Start()), "3");
}

// The cases differ in how close they come to a list of balances: a number, a text, a map, and last
// a real list whose entries are text.
INSTANTIATE_TEST_SUITE_P(
    Table, WalletWrongRecordTest,
    ::testing::Values(
        WrongWallet{"Int", [](Game::SaveSystem::Core::SaveManager& saves) { saves.Save("Wallet", 12, saves.DefaultCacheSettings()); }},
        WrongWallet{"Text", [](Game::SaveSystem::Core::SaveManager& saves) { saves.Save("Wallet", std::string("rich"), saves.DefaultCacheSettings()); }},
        WrongWallet{"OtherRecord",
                    [](Game::SaveSystem::Core::SaveManager& saves) { saves.Save("Wallet", std::map<std::string, int>{{"gold", 5}}, saves.DefaultCacheSettings()); }},
        WrongWallet{"ListOfText",
                    [](Game::SaveSystem::Core::SaveManager& saves) { saves.Save("Wallet", std::vector<std::string>{"a"}, saves.DefaultCacheSettings()); }}),
    [](const auto& info) { return info.param.name; });

// With its object off the wallet still counts up to 8, but the change is not queued, so the flush
// leaves 4 in the file. Start builds the scene anew with the object active, and the wallet loads
// that 4.
TEST_F(WalletSaveTest, InactiveWalletObjectIsNeitherSavedNorLoaded) {
    Wallet& wallet = Start();
    wallet.Add(ResourceType::Soft, 4.0f);
    Saves().SaveCacheToDisk();
    wallet.gameObject()->SetActive(false);
    wallet.Add(ResourceType::Soft, 4.0f);
    Saves().SaveCacheToDisk();
    EXPECT_EQ(Soft(Start()), "4");
}
