/*
 * Checks the save manager with no runtime up, so Saves() is the fixture's own manager throughout.
 * With the file module, a Save without settings only queues, while one with Cache() goes to the
 * cached copy and the file at once. Load follows the same split: without settings it reads the
 * file, with Cache() the cached copy. SaveCacheToDisk brings the queue to both, and Restart drops
 * what is in memory, so a read after it proves what was stored. UseConfig also restarts, so it has
 * to come before the values a test wants to queue.
 */
#include <map>
#include <vector>

#include "SaveFixture.h"
#include "framework/SaveSystem/FileSaveModule.h"
#include "framework/SaveSystem/PrefstoreSaveModule.h"
#include "framework/SaveSystem/SMSettings.h"

using Engine::LogLevel;
using Game::SaveSystem::Core::FileSaveModule;
using Game::SaveSystem::Core::PrefstoreSaveModule;
using Game::SaveSystem::Core::SaveManager;
using Game::SaveSystem::Core::SMSettings;

using SaveManagerTest = SaveFixture;

// No config is written here, so the shipped one decides. The file holds the key with its slot
// prefix, hence the search for Slot0_Wallet in quotes.
TEST_F(SaveManagerTest, ShippedConfigSelectsTheFileModule) {
    Saves().Save("Wallet", std::vector<int>{1, 2, 3});
    EXPECT_NE(dynamic_cast<FileSaveModule*>(&Saves().Module()), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Game.SaveSystem.Core.FileSaveModule"));
    Saves().SaveCacheToDisk();
    EXPECT_NE(SaveText().find("\"Slot0_Wallet\""), std::string::npos);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(SaveManagerTest, DeferredSaveIsSeenOnlyAfterTheFlush) {
    Saves().Save("Counter", 1, Cache());
    // From here on 2 and 3 sit in the queue, and neither the file nor the cached copy shows them.
    // Fresh has no stored value at all, so it reads as the caller's default even once 5 is queued.
    Saves().Save("Counter", 2);
    Saves().Save("Counter", 3);
    EXPECT_EQ(Saves().Load("Counter", 0), 1);
    EXPECT_EQ(Saves().Load("Counter", 0, Cache()), 1);
    EXPECT_EQ(Saves().Load("Fresh", -1), -1);
    Saves().Save("Fresh", 5);
    EXPECT_EQ(Saves().Load("Fresh", -1), -1);

    Saves().SaveCacheToDisk();
    EXPECT_EQ(Saves().Load("Counter", 0), 3);
    EXPECT_EQ(Saves().Load("Counter", 0, Cache()), 3);
    EXPECT_EQ(Saves().Load("Fresh", -1, Cache()), 5);
    Restart();
    EXPECT_EQ(Saves().Load("Counter", 0), 3);
}

// The first value is queued as a shared record and the second as a plain vector. The later one
// replaces the earlier whole: the result is {2}, not {1} or {1, 2}.
TEST_F(SaveManagerTest, TwoQueuedSavesOfAKeyWriteTheLastOnly) {
    auto first = std::make_shared<std::vector<int>>(std::vector<int>{1});
    Saves().Save("List", Engine::SaveValue::From(first));
    Saves().Save("List", std::vector<int>{2});
    Saves().SaveCacheToDisk();
    EXPECT_EQ(Saves().Load("List", std::vector<int>{}), std::vector<int>{2});
}

// The queue keeps the shared record itself and turns it into text at the flush. A caller that
// changes a record after queueing it therefore changes what gets written, here {1, 2}.
TEST_F(SaveManagerTest, QueuedRecordIsWrittenAsItIsAtTheFlush) {
    auto record = std::make_shared<std::vector<int>>(std::vector<int>{1});
    Saves().Save("List", Engine::SaveValue::From(record));
    record->push_back(2);
    Saves().SaveCacheToDisk();
    EXPECT_EQ(Saves().Load("List", std::vector<int>{}), (std::vector<int>{1, 2}));
}

TEST_F(SaveManagerTest, WriteThroughReachesCacheAndDiskAtOnce) {
    Saves().Save("Flag", true, Cache());
    EXPECT_TRUE(Saves().Load("Flag", false, Cache()));
    EXPECT_TRUE(Saves().Load("Flag", false));
    // Drops the cached copy, so the last read has to come from the file.
    Restart();
    EXPECT_TRUE(Saves().Load("Flag", false));
}

TEST_F(SaveManagerTest, AllStoredKindsRoundTrip) {
    // The quarter second shows that fractions of a second survive the text form.
    const auto when = *Engine::ParseIso8601("2026-12-27T10:00:00.250000Z");
    // The empty list under b has to come back as an entry of its own and not vanish.
    std::map<std::string, std::vector<int>> dict{{"a", {1, 2}}, {"b", {}}};
    Saves().Save("b", true);
    Saves().Save("i", 42);
    Saves().Save("s", std::string("name"));
    Saves().Save("t", when);
    Saves().Save("d", dict);
    Saves().SaveCacheToDisk();
    Restart();
    EXPECT_TRUE(Saves().Load("b", false));
    EXPECT_EQ(Saves().Load("i", 0), 42);
    EXPECT_EQ(Saves().Load("s", std::string()), "name");
    EXPECT_EQ(Saves().Load("t", Engine::TimePoint{}), when);
    EXPECT_EQ(Saves().Load("d", decltype(dict){}), dict);
}

// A read of the wrong type does not throw. It logs the wanted type and the key and gives the
// caller's default; 7 is not in the record, so it can have come from nowhere else.
TEST_F(SaveManagerTest, WrongTypeGivesTheDefaultAndLogsTheCastError) {
    Saves().Save("Wallet", std::vector<int>{1}, Cache());
    EXPECT_EQ(Saves().Load("Wallet", 7), 7);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Specified cast is not valid: a stored record cannot be read as int (key Wallet)"));
    // The value itself is untouched.
    EXPECT_EQ(Saves().Load("Wallet", std::vector<int>{}), std::vector<int>{1});
}

TEST_F(SaveManagerTest, FlushWithAnEmptyQueueTouchesNothing) {
    Saves().Save("A", 1, Cache());
    const auto inode = SaveInode();
    // Someone else changes the file; a re-read of the cached copy would show it.
    Engine::SaveFile::Save("Slot0_A", Engine::SaveValue::From(2));
    // Taken after the outside write, so the flush is measured against this inode. The file now
    // holds 2 while the cached copy still holds 1; a flush that wrote or read anything would
    // disturb one of the two.
    const auto changed = SaveInode();
    Saves().SaveCacheToDisk();
    EXPECT_NE(inode, changed);
    EXPECT_EQ(SaveInode(), changed);
    EXPECT_EQ(Saves().Load("A", 0, Cache()), 1);
}

// The second flush runs without any new Save, so both values can only come from the queue the
// failed one left behind. Until then the file keeps its old content, A = 1.
TEST_F(SaveManagerTest, FailedFlushKeepsTheWholeQueue) {
    Saves().Save("A", 1, Cache());
    Saves().Save("A", 2);
    Saves().Save("B", 3);
    // The manager writes to this temporary name, and a directory there cannot be opened as a file.
    std::filesystem::create_directory(dir / "data" / "save.json.tmp");  // blocks the write
    Saves().SaveCacheToDisk();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "save.json.tmp"));
    EXPECT_EQ(Saves().Load("A", 0), 1);
    std::filesystem::remove(dir / "data" / "save.json.tmp");
    Saves().SaveCacheToDisk();
    EXPECT_EQ(Saves().Load("A", 0), 2);
    EXPECT_EQ(Saves().Load("B", 0), 3);
}

TEST_F(SaveManagerTest, DeleteAllWipesFilePreferencesAndTheQueue) {
    Saves().Save("Kept", 1, Cache());
    Saves().Save("Queued", 2);
    Engine::Prefs::SetInt("Music_SETTING", 1);
    Engine::Prefs::SetFloat("MasterVolume", 0.5f);
    // Puts the preferences on disk, so DeleteAll has to remove the stored ones and not just those
    // in memory.
    Engine::Prefs::Save();
    Saves().DeleteAll();
    // Would write Queued if the reset had left it in the queue. The file must also still be gone
    // after this, so an empty flush does not create one.
    Saves().SaveCacheToDisk();
    EXPECT_EQ(Saves().Load("Kept", -1), -1);
    EXPECT_EQ(Saves().Load("Queued", -1), -1);
    EXPECT_EQ(Saves().Load("Kept", -1, Cache()), -1);
    EXPECT_FALSE(Engine::Prefs::HasKey("Music_SETTING"));
    Restart();
    EXPECT_FALSE(Engine::Prefs::HasKey("MasterVolume"));
    EXPECT_FALSE(std::filesystem::exists(SavePath()));
    // Saving goes on after the reset.
    Saves().Save("After", 3);
    Saves().SaveCacheToDisk();
    EXPECT_EQ(Saves().Load("After", 0), 3);
}

// Both modules go through the same steps. Ledger and Paid are registered and come through,
// although Paid was only queued; Progress is not registered and falls back to -1. Registering a
// key that was never stored must not create a record for it.
TEST_F(SaveManagerTest, ResetKeepsTheKeptRecordsAndWipesTheRest) {
    for (const bool prefstore : {false, true}) {
        SCOPED_TRACE(prefstore ? "preference module" : "file module");
        if (prefstore) UseConfig(ConfigNaming("Game.SaveSystem.Core.PrefstoreSaveModule"));
        Saves().KeepOnReset<std::string>("Ledger");
        Saves().KeepOnReset<bool>("Paid");
        Saves().KeepOnReset<std::string>("NeverStored");
        Saves().KeepOnReset<std::string>("Ledger");  // again: still one record
        Saves().Save("Ledger", std::string("[\"web:1\"]"));
        Saves().Save("Paid", true);  // deferred: not on disk before the reset
        Saves().Save("Progress", 12);
        Saves().DeleteAllButKept();
        Restart();
        EXPECT_EQ(Saves().Load<std::string>("Ledger", "none"), "[\"web:1\"]");
        EXPECT_TRUE(Saves().Load("Paid", false));
        EXPECT_EQ(Saves().Load("Progress", -1), -1);
        EXPECT_EQ(Saves().Load<std::string>("NeverStored", "absent"), "absent");
        // The list of kept keys lives in the manager and is not saved, so each start has to
        // register its keys before it resets.
        EXPECT_FALSE(Saves().KeptOnReset("Ledger")) << "a new start registers its own";
        EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
        // The next pass uses the same data directory, so nothing of this one may stay behind.
        Saves().DeleteAll();
    }
}

// Without settings the key goes from the cached copy and the file is left alone, so the two
// disagree: 0 from the cache, 1 from disk.
TEST_F(SaveManagerTest, DeleteKeyRemovesFromTheCachedCopyOnly) {
    Saves().Save("A", 1, Cache());
    Saves().DeleteKey("A");
    EXPECT_EQ(Saves().Load("A", 0, Cache()), 0);
    EXPECT_EQ(Saves().Load("A", 0), 1);
}

TEST_F(SaveManagerTest, MissingConfigLogsAndStillSavesToTheFile) {
    // With empty text no SMConfig.json is written, and the asset folder stays empty.
    UseConfig("");
    Saves().Save("Wallet", std::vector<int>{4});
    Saves().SaveCacheToDisk();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "SMConfig asset not found in Resources."));
    EXPECT_NE(dynamic_cast<FileSaveModule*>(&Saves().Module()), nullptr);
    EXPECT_EQ(Saves().Load("Wallet", std::vector<int>{}), std::vector<int>{4});
}

TEST_F(SaveManagerTest, ConfigNamingNoModuleFallsBackToTheFileModule) {
    // Names the config class itself, which is no save module. The manager logs this and takes the
    // file module, so saving goes on.
    UseConfig(ConfigNaming("Game.SaveSystem.Core.SMConfig"));
    Saves().Save("A", 1, Cache());
    EXPECT_NE(dynamic_cast<FileSaveModule*>(&Saves().Module()), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "SMConfig names no save module class"));
}

// Keys are built as SLOT, the slot number, a dash and the name, so slots 0 and 3 keep separate
// values under one name. There is no queue here: the preferences show each value straight after
// Save, without a flush. A bool is kept as the int 1.
TEST_F(SaveManagerTest, PreferenceModuleKeysFollowTheSlot) {
    UseConfig(ConfigNaming("Game.SaveSystem.Core.PrefstoreSaveModule"));
    Saves().Save("Wallet", 10);
    SMSettings slot3;
    slot3.SetSaveSlot(3);
    Saves().Save("Wallet", 30, &slot3);
    Saves().Save("On", true);
    Saves().Save("Ratio", 0.5f);
    Saves().Save("Name", std::string("n"));
    EXPECT_EQ(Engine::Prefs::GetInt("SLOT0-Wallet"), 10);
    EXPECT_EQ(Engine::Prefs::GetInt("SLOT3-Wallet"), 30);
    EXPECT_EQ(Engine::Prefs::GetInt("SLOT0-On"), 1);
    EXPECT_EQ(Saves().Load("Wallet", 0, &slot3), 30);
    EXPECT_TRUE(Saves().Load("On", false));
    EXPECT_FALSE(Saves().Load("Off", false));
    EXPECT_FLOAT_EQ(Saves().Load("Ratio", 0.0f), 0.5f);
    EXPECT_EQ(Saves().Load("Name", std::string()), "n");
    EXPECT_FALSE(std::filesystem::exists(SavePath()));
    // The file module's key ignores the slot.
    EXPECT_EQ(FileSaveModule::StoredKey("Wallet"), "Slot0_Wallet");
}

// Refusals differ by call. A record is not stored and logs an error; a Save with cache settings
// only warns and stores the value anyway; a DeleteKey with cache settings logs an error and leaves
// the key in place.
TEST_F(SaveManagerTest, PreferenceModuleRefusesRecordsAndCache) {
    UseConfig(ConfigNaming("Game.SaveSystem.Core.PrefstoreSaveModule"));
    Saves().Save("List", std::vector<int>{1});
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Type std::vector<int, std::allocator<int> > is not supported by PrefstoreSaveModule"));
    EXPECT_EQ(Saves().Load("List", std::vector<int>{9}), std::vector<int>{9});
    EXPECT_FALSE(Engine::Prefs::HasKey("SLOT0-List"));
    Saves().Save("A", 1, Cache());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "PrefstoreSaveModule does not support cache files."));
    EXPECT_EQ(Engine::Prefs::GetInt("SLOT0-A"), 1);
    Saves().DeleteKey("A", Cache());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "PrefstoreSaveModule does not support cache files."));
    EXPECT_TRUE(Engine::Prefs::HasKey("SLOT0-A"));
    Saves().CreateBackup();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "PrefstoreSaveModule does not support backup files."));
}

TEST_F(SaveManagerTest, SettingsPaths) {
    EXPECT_EQ(SMSettings().FilePath(), "save.json");
    EXPECT_EQ(SMSettings("").FilePath(), "save.json");
    EXPECT_EQ(SMSettings("other.json").FilePath(), "other.json");
    try {
        // The constructor has to throw here; if it returns, FAIL ends the test.
        SMSettings bad("save.txt");
        FAIL() << "accepted a path without .json";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "File path must end with .json");
    }
    // Repeated calls give the same pointer, so callers can pass it around and compare it.
    EXPECT_EQ(Cache(), Cache());
    EXPECT_EQ(Cache()->SaveLocation(), SMSettings::Location::Cache);
    EXPECT_EQ(SMSettings().SaveLocation(), SMSettings::Location::PersistentData);
}

TEST_F(SaveManagerTest, BackupsThroughTheManager) {
    Saves().Save("V", 1, Cache());
    Saves().CreateBackup();
    Saves().Save("V", 2, Cache());
    Saves().Save("V", 3, Cache());
    Saves().CreateBackup();  // the backup holds 3
    Saves().Save("V", 4, Cache());
    // The restore has to reach the cached copy as well as the file. The first read checks the
    // cache, the one after Restart the file.
    Saves().RestoreBackup();
    EXPECT_EQ(Saves().Load("V", 0, Cache()), 3);
    Restart();
    EXPECT_EQ(Saves().Load("V", 0), 3);
}

// The read as int fails on {2}, the backup {1} is put in place, and the second try fails on that
// list too. Hence two errors, one warning and the default 5. The file is then one write back, at
// {1}.
TEST_F(SaveManagerTest, BackupProtectionRestoresAndRetriesOnce) {
    UseConfig(ConfigNaming("Game.SaveSystem.Core.FileSaveModule", true));
    Saves().Save("Wallet", std::vector<int>{1}, Cache());
    Saves().Save("Wallet", std::vector<int>{2}, Cache());  // the backup holds {1}
    // A read of the wrong type fails twice: the backup is put in place between.
    EXPECT_EQ(Saves().Load("Wallet", 5), 5);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "to restore its backup"));
    EXPECT_EQ(Saves().Load("Wallet", std::vector<int>{}), std::vector<int>{1});
}
