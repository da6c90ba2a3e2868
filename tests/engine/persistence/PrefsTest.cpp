/*
 * Runs the preference store against real files in a temporary directory. Setters change values in
 * memory, Save brings them to disk, and Restart sets the data directory again so that the next
 * read has to come from the file. The damage table overwrites a good file with bad bytes and
 * expects the backup, or the defaults if there is none. PlatformStore keeps its records in a
 * separate file and needs no Save call.
 */
#include "engine/prefs/Prefs.h"

#include <cmath>
#include <limits>

#include "TempDataDir.h"

using Engine::LogLevel;
using Engine::Prefs;

using PrefsTest = TempDataDir;

TEST_F(PrefsTest, ValuesSurviveSaveAndRestart) {
    Prefs::SetInt("Count", 7);
    Prefs::SetFloat("MasterVolume", 0.25f);
    Prefs::SetString("Name", "Ünïcode \"quoted\"");
    Prefs::Save();
    Restart();
    EXPECT_EQ(Prefs::GetInt("Count"), 7);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("MasterVolume"), 0.25f);
    EXPECT_EQ(Prefs::GetString("Name"), "Ünïcode \"quoted\"");
}

TEST_F(PrefsTest, UnsavedChangesAreNotOnDisk) {
    Prefs::SetInt("Count", 7);
    Restart();
    EXPECT_FALSE(Prefs::HasKey("Count"));
    EXPECT_EQ(Prefs::GetInt("Count", -1), -1);
}

TEST_F(PrefsTest, DefaultsAndTypeMismatch) {
    EXPECT_EQ(Prefs::GetInt("Missing", 3), 3);
    EXPECT_EQ(Prefs::GetString("Missing", "d"), "d");
    Prefs::SetString("Volume", "loud");
    // A stored value of the wrong type is not converted: the caller's default comes back and the
    // mismatch is logged.
    EXPECT_FLOAT_EQ(Prefs::GetFloat("Volume", 0.5f), 0.5f);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Preference Volume holds a string, not a float; using the default."));
    // Setting another type replaces the value.
    Prefs::SetFloat("Volume", 0.75f);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("Volume", 0.5f), 0.75f);
}

TEST_F(PrefsTest, NonFiniteFloatsRoundTrip) {
    // JSON has no literal for NaN or infinity, so these floats need a form of their own in the
    // file. Reading with the default 1.0f makes a lost value visible.
    Prefs::SetFloat("Nan", NAN);
    Prefs::SetFloat("Inf", -INFINITY);
    Prefs::Save();
    Restart();
    EXPECT_TRUE(std::isnan(Prefs::GetFloat("Nan", 1.0f)));
    EXPECT_EQ(Prefs::GetFloat("Inf", 1.0f), -INFINITY);
}

TEST_F(PrefsTest, DeleteKeyAndDeleteAllReachTheDisk) {
    Prefs::SetInt("A", 1);
    Prefs::SetInt("B", 2);
    Prefs::SetInt("C_SETTING", 1);
    Prefs::Save();
    Prefs::DeleteKey("A");
    Prefs::Save();
    Restart();
    EXPECT_FALSE(Prefs::HasKey("A"));
    EXPECT_TRUE(Prefs::HasKey("B"));
    // DeleteAll, like DeleteKey, changes the values in memory; the Save after it carries the
    // removal to disk.
    Prefs::DeleteAll();
    Prefs::Save();
    Restart();
    EXPECT_FALSE(Prefs::HasKey("B"));
    EXPECT_FALSE(Prefs::HasKey("C_SETTING"));
}

TEST_F(PrefsTest, SaveWithoutChangesWritesNothing) {
    Prefs::SetInt("A", 1);
    // NaN compares unequal to itself, so a plain == in the change check would see a new value at
    // each set and write the file again.
    Prefs::SetFloat("F", std::numeric_limits<float>::quiet_NaN());
    Prefs::Save();
    // With the file gone, its reappearance is the sign that a Save wrote something.
    std::filesystem::remove(Prefs::FilePath());
    Prefs::Save();
    EXPECT_FALSE(std::filesystem::exists(Prefs::FilePath()));
    // Setting what is already there is no change either.
    Prefs::SetInt("A", 1);
    Prefs::SetFloat("F", std::numeric_limits<float>::quiet_NaN());
    Prefs::Save();
    EXPECT_FALSE(std::filesystem::exists(Prefs::FilePath()));
    Prefs::SetInt("A", 2);
    Prefs::Save();
    EXPECT_TRUE(std::filesystem::exists(Prefs::FilePath()));
}

struct DamagedPrefs {
    const char* name;
    std::string bytes;
    // Compared with the start of the bracketed text in the log, so it may leave out the end of the
    // message.
    const char* reason;
};

// WithParamInterface adds the parameter without a second ::testing::Test base, which TestWithParam
// would bring in beside TempDataDir.
class PrefsDamageTest : public TempDataDir, public ::testing::WithParamInterface<DamagedPrefs> {};

TEST_P(PrefsDamageTest, BootsWithTheBackupOrDefaults) {
    // A good generation first: it becomes the backup of the second write.
    Prefs::SetInt("Level", 4);
    Prefs::Save();
    Prefs::SetInt("Level", 5);
    Prefs::Save();
    // The damage replaces the generation with Level 5; the backup still has 4, so reading 4 proves
    // where the value came from.
    WriteRaw("prefs.json", GetParam().bytes);
    Restart();
    EXPECT_EQ(Prefs::GetInt("Level"), 4);
    EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("is damaged (") + GetParam().reason));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "The preference file was loaded from its backup"));
    EXPECT_EQ(CountFiles("prefs.json.damaged-"), 1);

    // Without a backup the defaults come back.
    WriteRaw("prefs.json", GetParam().bytes);
    std::filesystem::remove(dir / "prefs.json.bak");
    Restart();
    EXPECT_EQ(Prefs::GetInt("Level", -1), -1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "The preference file has no backup; starting from defaults."));
}

// The first three cases fail to parse. The others are valid JSON with wrong content: 99999999999,
// for example, is an integer but exceeds the int limit of 2147483647. The random bytes contain a
// zero, hence the explicit length 8.
INSTANTIATE_TEST_SUITE_P(
    Table, PrefsDamageTest,
    ::testing::Values(
        DamagedPrefs{"Empty", "", "not JSON"},
        DamagedPrefs{"Truncated", R"({"entries":{"Level":{"type":"int","val)", "not JSON"},
        DamagedPrefs{"RandomBytes", std::string("\x89\x13\xff\x00\x42zz\x7f", 8), "not JSON"},
        DamagedPrefs{"NotATable", "[1,2,3]", "no entries table"},
        DamagedPrefs{"WrongPayload", R"({"entries":{"Level":{"type":"int","value":"five"}}})", "entry Level is not an int"},
        DamagedPrefs{"UnknownTag", R"({"entries":{"Level":{"type":"System.Object","value":5}}})",
                     "entry Level has the unknown type System.Object"},
        DamagedPrefs{"IntOutOfRange", R"({"entries":{"Level":{"type":"int","value":99999999999}}})",
                     "entry Level is out of range"}),
    [](const auto& info) { return info.param.name; });

using Engine::PlatformStore;

TEST_F(PrefsTest, PlatformRecordsSurviveDeleteAllAndAreWrittenAtOnce) {
    PlatformStore::SetInt("UserAcceptTerms", 1);
    PlatformStore::SetString("icdrecord", "Kik=");
    // The same key in both stores: 5 here and 1 in PlatformStore must not affect one another.
    Prefs::SetInt("UserAcceptTerms", 5);
    Prefs::Save();
    Prefs::DeleteAll();
    Prefs::Save();
    Restart();
    EXPECT_FALSE(Prefs::HasKey("UserAcceptTerms"));
    EXPECT_EQ(PlatformStore::GetInt("UserAcceptTerms"), 1);
    EXPECT_EQ(PlatformStore::GetString("icdrecord"), "Kik=");
    PlatformStore::DeleteKey("icdrecord");
    Restart();
    EXPECT_FALSE(PlatformStore::HasKey("icdrecord"));
    EXPECT_TRUE(PlatformStore::HasKey("UserAcceptTerms"));
}

TEST_F(PrefsTest, ADamagedPlatformFileLeavesThePreferencesAlone) {
    Prefs::SetInt("Count", 3);
    Prefs::Save();
    WriteRaw(std::string(PlatformStore::FileName), "{ not json");
    Restart();
    EXPECT_FALSE(PlatformStore::HasKey("UserAcceptTerms"));
    EXPECT_EQ(Prefs::GetInt("Count"), 3);
    // After the damage, a new record must still be storable and survive the next start.
    PlatformStore::SetInt("UserAcceptTerms", 1);
    Restart();
    EXPECT_EQ(PlatformStore::GetInt("UserAcceptTerms"), 1);
}
