/*
 * Covers the typed save file, from single values up to recovery on disk. A SaveValue carries a tag
 * with its content, and As<T> throws on a kind that does not fit T instead of converting. SaveFile
 * works on the file itself or, when given the Cache settings, on a copy in memory that CacheFile
 * fills and StoreCachedFile writes back. Overwriting the file keeps the previous generation as
 * save.json.bak, which loading falls back to when the file is damaged or missing. Restart between
 * writing and reading makes a test see what the disk holds.
 */
#include "engine/savefile/SaveFile.h"

#include <map>
#include <vector>

#include <sys/stat.h>

#include "TempDataDir.h"
#include "engine/core/Random.h"
#include "engine/io/AtomicFile.h"

using Engine::Json;
using Engine::LogLevel;
using Engine::SaveCastError;
using Engine::SaveFile;
using Engine::SaveFileSettings;
using Engine::SaveTag;
using Engine::SaveValue;

namespace {
// Stands for a caller's own type. It is stored as a record through the two functions below, which
// nlohmann finds by argument-dependent lookup, so they have to stay in the same namespace as the
// struct.
struct Record {
    std::string name;
    std::vector<int> levels;
    bool operator==(const Record&) const = default;
};
void to_json(Json& j, const Record& r) { j = Json{{"Name", r.name}, {"Levels", r.levels}}; }
// at() throws on a missing key. That is how a record of another shape, such as {"Nope":1}, fails
// to read and ends as a SaveCastError in the cast table.
void from_json(const Json& j, Record& r) {
    j.at("Name").get_to(r.name);
    j.at("Levels").get_to(r.levels);
}
const auto Cache = SaveFileSettings::CacheOf();
}  // namespace

using SaveFileTest = TempDataDir;

TEST_F(SaveFileTest, TypedValuesRoundTripThroughTheDisk) {
    const auto when = *Engine::ParseIso8601("2026-12-27T10:00:00Z");
    SaveFile::Save({{"b", SaveValue::From(true)},
                    {"i", SaveValue::From(-42)},
                    {"f", SaveValue::From(1.5f)},
                    {"s", SaveValue::From(std::string("text"))},
                    {"t", SaveValue::From(when)},
                    {"r", SaveValue::From(Record{"north", {1, 2}})},
                    {"n", SaveValue()}});
    // Without this the loads could be answered from memory and would say nothing about the file
    // format.
    Restart();
    EXPECT_TRUE(SaveFile::Load("b")->As<bool>());
    EXPECT_EQ(SaveFile::Load("i")->As<int>(), -42);
    EXPECT_EQ(SaveFile::Load("f")->As<float>(), 1.5f);
    EXPECT_EQ(SaveFile::Load("s")->As<std::string>(), "text");
    EXPECT_EQ(SaveFile::Load("t")->As<Engine::TimePoint>(), when);
    EXPECT_EQ(SaveFile::Load("r")->As<Record>(), (Record{"north", {1, 2}}));
    // A stored null is a present key with a null value; an absent key gives an empty optional.
    // Callers can tell the two apart.
    EXPECT_TRUE(SaveFile::Load("n")->IsNull());
    EXPECT_FALSE(SaveFile::Load("absent").has_value());
    // A normal save and load must log nothing, or the log checks in the damage tests would mean
    // little.
    EXPECT_TRUE(log.Lines().empty());
}

struct CastCase {
    const char* name;
    SaveValue stored;
    // As<T> takes its type at compile time, so each case wraps its own call in a function to fit
    // into one table.
    std::function<void(const SaveValue&)> read;
};

class SaveValueCastTest : public ::testing::TestWithParam<CastCase> {};

TEST_P(SaveValueCastTest, WrongKindThrowsCastError) { EXPECT_THROW(GetParam().read(GetParam().stored), SaveCastError); }

// Casts are strict even where C++ would convert: the int 3 is not readable as float, nor the int 1
// as bool. A matching tag is not enough either, since 1LL << 40 is 1099511627776 and does not fit
// an int. Null is refused for a plain int, though pointer and optional types accept it.
INSTANTIATE_TEST_SUITE_P(
    Table, SaveValueCastTest,
    ::testing::Values(
        CastCase{"RecordAsInt", SaveValue::Record(Json::array({1, 2})), [](const SaveValue& v) { v.As<int>(); }},
        CastCase{"IntAsFloat", SaveValue::Int(3), [](const SaveValue& v) { v.As<float>(); }},
        CastCase{"FloatAsInt", SaveValue::Float(3), [](const SaveValue& v) { v.As<int>(); }},
        CastCase{"IntAsBool", SaveValue::Int(1), [](const SaveValue& v) { v.As<bool>(); }},
        CastCase{"StringAsRecord", SaveValue::String("x"), [](const SaveValue& v) { v.As<Record>(); }},
        CastCase{"RecordOfOtherShape", SaveValue::Record(Json{{"Nope", 1}}), [](const SaveValue& v) { v.As<Record>(); }},
        CastCase{"IntOutOfRange", SaveValue::Int(1LL << 40), [](const SaveValue& v) { v.As<int>(); }},
        CastCase{"NullAsInt", SaveValue(), [](const SaveValue& v) { v.As<int>(); }}),
    [](const auto& info) { return info.param.name; });

TEST(SaveValueTest, NullGivesEmptyReferenceTypes) {
    EXPECT_EQ(SaveValue().As<std::shared_ptr<Record>>(), nullptr);
    EXPECT_FALSE(SaveValue().As<std::optional<Record>>().has_value());
    // The inner {3} becomes the JSON array [3]. Reading as shared_ptr builds a new Record from the
    // stored value.
    auto r = SaveValue::Record(Json{{"Name", "a"}, {"Levels", {3}}}).As<std::shared_ptr<Record>>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->levels, std::vector<int>{3});
}

TEST(SaveValueTest, SharedRecordIsWrittenAsItIsAtWriteTime) {
    auto rec = std::make_shared<Record>(Record{"a", {1}});
    // From on a shared_ptr keeps the pointer and converts when the value is read, so the later
    // push_back shows and levels are {1, 2}. From on the object takes its state at once and stays
    // at {1}. A caller who shares a record must expect later changes to be saved too.
    auto held = SaveValue::From(rec);
    auto copied = SaveValue::From(*rec);
    rec->levels.push_back(2);
    EXPECT_EQ(held.As<Record>().levels, (std::vector<int>{1, 2}));
    EXPECT_EQ(copied.As<Record>().levels, std::vector<int>{1});
}

TEST_F(SaveFileTest, CachedCopyIsSeparateFromTheDiskUntilStored) {
    SaveFile::Save("k", SaveValue::From(1));
    SaveFile::CacheFile();
    EXPECT_EQ(SaveFile::Load("k", Cache)->As<int>(), 1);
    SaveFile::Save("k", SaveValue::From(2), Cache);
    EXPECT_EQ(SaveFile::Load("k", Cache)->As<int>(), 2);
    // The cached copy says 2 while the file still says 1; the change crosses over at
    // StoreCachedFile.
    EXPECT_EQ(SaveFile::Load("k")->As<int>(), 1);
    SaveFile::StoreCachedFile();
    EXPECT_EQ(SaveFile::Load("k")->As<int>(), 2);
    Restart();
    EXPECT_EQ(SaveFile::Load("k")->As<int>(), 2);
}

TEST_F(SaveFileTest, CacheFileReplacesTheCachedCopy) {
    // There is no file yet. Caching must still give a usable, empty copy that the next Save can
    // write into.
    SaveFile::CacheFile();
    SaveFile::Save("only-in-cache", SaveValue::From(1), Cache);
    SaveFile::Save("on-disk", SaveValue::From(2));
    // Caching again drops changes that were not stored: "only-in-cache" is lost and "on-disk"
    // appears.
    SaveFile::CacheFile();
    EXPECT_FALSE(SaveFile::KeyExists("only-in-cache", Cache));
    EXPECT_TRUE(SaveFile::KeyExists("on-disk", Cache));
}

TEST_F(SaveFileTest, ACachedCopyOfAMissingFileComesFromItsBackup) {
    SaveFile::Save("k", SaveValue::From(1));
    // Leaves a backup with no main file. Caching must then read the backup and also put save.json
    // back, as the last check shows.
    std::filesystem::rename(dir / "save.json", dir / "save.json.bak");
    Restart();
    SaveFile::CacheFile();
    ASSERT_TRUE(SaveFile::KeyExists("k", Cache));
    EXPECT_EQ(SaveFile::Load("k", Cache)->As<int>(), 1);
    EXPECT_TRUE(std::filesystem::exists(dir / "save.json"));
}

namespace {
// Identifies a generation of a file by its inode and the nanosecond part of its modification time.
// A rewrite with identical bytes shows up this way, which comparing contents would miss.
std::string Version(const std::filesystem::path& p) {
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0) return "missing";
    return std::to_string(st.st_ino) + "/" + std::to_string(st.st_mtim.tv_nsec);
}
}  // namespace

// Storing what the file already holds writes nothing: the file and its backup stay the
// generations they were.
TEST_F(SaveFileTest, UnchangedValuesAreNotWrittenAgain) {
    SaveFile::Save("a", SaveValue::From(1));
    // The second write makes both a file and a backup exist, so the two can be watched from here
    // on.
    SaveFile::Save(SaveFile::Entries{{"a", SaveValue::From(2)}, {"r", SaveValue::From(std::vector<int>{1, 2})}});
    const std::string file = Version(dir / "save.json"), backup = Version(dir / "save.json.bak");
    SaveFile::Save("a", SaveValue::From(2));
    // The same entries in another order are no change.
    SaveFile::Save(SaveFile::Entries{{"r", SaveValue::From(std::vector<int>{1, 2})}, {"a", SaveValue::From(2)}});
    SaveFile::CacheFile();
    SaveFile::StoreCachedFile();
    Restart();
    // After a restart the comparison has to be made with what the file holds, not with values
    // remembered from the earlier saves.
    SaveFile::Save("a", SaveValue::From(2));
    EXPECT_EQ(Version(dir / "save.json"), file);
    EXPECT_EQ(Version(dir / "save.json.bak"), backup);
    // A later entry of a key wins, also over an earlier one that would change nothing.
    SaveFile::Save(SaveFile::Entries{{"a", SaveValue::From(2)}, {"a", SaveValue::From(5)}});
    EXPECT_NE(Version(dir / "save.json"), file);
    Restart();
    EXPECT_EQ(SaveFile::Load("a")->As<int>(), 5);
    // A changed type is a change.
    SaveFile::Save("a", SaveValue::From(5.0));
    Restart();
    EXPECT_EQ(SaveFile::Load("a")->Tag(), Engine::SaveTag::Float);
}

TEST_F(SaveFileTest, DiskWritesSeeChangesMadeByOthersToTheFile) {
    SaveFile::Save("a", SaveValue::From(1));
    // Another writer (an older copy put back by hand) replaces the file.
    auto text = ReadRaw("save.json");
    SaveFile::Save("b", SaveValue::From(2));
    WriteRaw("save.json", text);
    SaveFile::Save("c", SaveValue::From(3));
    EXPECT_TRUE(SaveFile::KeyExists("a"));
    EXPECT_FALSE(SaveFile::KeyExists("b"));
    EXPECT_TRUE(SaveFile::KeyExists("c"));
}

TEST_F(SaveFileTest, DeleteKeyAndDeleteFile) {
    SaveFile::Save({{"a", SaveValue::From(1)}, {"b", SaveValue::From(2)}});
    SaveFile::Save("c", SaveValue::From(3));  // leaves a backup
    SaveFile::CacheFile();
    SaveFile::DeleteKey("a", Cache);
    EXPECT_FALSE(SaveFile::KeyExists("a", Cache));
    EXPECT_TRUE(SaveFile::KeyExists("a"));
    SaveFile::DeleteKey("b");
    EXPECT_FALSE(SaveFile::KeyExists("b"));
    SaveFile::DeleteFile(Cache);
    EXPECT_FALSE(SaveFile::IsCached());
    // The backup has to go with the file, or the next load would find it and revive the deleted
    // keys.
    SaveFile::DeleteFile();
    EXPECT_FALSE(std::filesystem::exists(dir / "save.json"));
    EXPECT_FALSE(std::filesystem::exists(dir / "save.json.bak"));
    EXPECT_FALSE(SaveFile::KeyExists("c"));
}

TEST_F(SaveFileTest, FolderPartsInFileNamesAreRefused) {
    // A name must be a plain file name in the data directory: relative and absolute paths,
    // subfolders, the empty name and ".." all throw.
    for (const char* bad : {"../save.json", "/etc/passwd", "a/b.json", "", ".."})
        EXPECT_THROW(SaveFile::FullPath(bad), std::invalid_argument) << bad;
}

TEST_F(SaveFileTest, BackupCanBeMadeAndRestored) {
    SaveFile::Save("v", SaveValue::From(1));
    EXPECT_TRUE(SaveFile::CreateBackup());
    SaveFile::Save("v", SaveValue::From(2));
    SaveFile::Save("v", SaveValue::From(3));  // the automatic backup now holds 2
    EXPECT_TRUE(SaveFile::CreateBackup());   // and now 3
    SaveFile::Save("v", SaveValue::From(4));
    SaveFile::CacheFile();
    // The cached copy was taken at 4, and restoring brings it to 3 as well. If it stayed at 4, a
    // later StoreCachedFile would undo the restore.
    EXPECT_TRUE(SaveFile::RestoreBackup());
    EXPECT_EQ(SaveFile::Load("v")->As<int>(), 3);
    EXPECT_EQ(SaveFile::Load("v", Cache)->As<int>(), 3);
    EXPECT_EQ(CountFiles("save.json.replaced-"), 1);  // the replaced file is kept
}

TEST_F(SaveFileTest, RestoreWithoutBackupChangesNothing) {
    // A first save has no earlier generation to keep, so no backup exists.
    SaveFile::Save("v", SaveValue::From(1));
    EXPECT_FALSE(SaveFile::RestoreBackup());
    EXPECT_EQ(SaveFile::Load("v")->As<int>(), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot be restored: there is none"));
}

struct DamagedSave {
    const char* name;
    // Gets the text of the undamaged file, so a case can cut or edit real output as well as return
    // its own bytes.
    std::function<std::string(const std::string& good)> damage;
    const char* reason;
};

class SaveFileDamageTest : public TempDataDir, public ::testing::WithParamInterface<DamagedSave> {};

TEST_P(SaveFileDamageTest, BootsWithTheBackupOrDefaults) {
    SaveFile::Save("Slot0_Wallet", SaveValue::From(std::vector<int>{1}));
    SaveFile::Save("Slot0_Wallet", SaveValue::From(std::vector<int>{2}));
    const auto good = ReadRaw("save.json");
    // The file held {2} and the backup holds {1}, so loading {1} shows that the backup was used.
    WriteRaw("save.json", GetParam().damage(good));
    Restart();
    auto v = SaveFile::Load("Slot0_Wallet");
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(v->As<std::vector<int>>(), std::vector<int>{1});
    EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("is damaged (") + GetParam().reason)) << log.Lines()[0].text;
    EXPECT_TRUE(log.Contains(LogLevel::Error, "The save file was loaded from its backup"));
    EXPECT_EQ(CountFiles("save.json.damaged-"), 1);

    WriteRaw("save.json", GetParam().damage(good));
    std::filesystem::remove(dir / "save.json.bak");
    Restart();
    EXPECT_FALSE(SaveFile::KeyExists("Slot0_Wallet"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "The save file has no backup; starting from defaults."));
    // The game goes on saving afterwards.
    SaveFile::Save("Slot0_Wallet", SaveValue::From(std::vector<int>{3}));
    Restart();
    EXPECT_EQ(SaveFile::Load("Slot0_Wallet")->As<std::vector<int>>(), std::vector<int>{3});
}

namespace {
// Changes the first occurrence, and returns the text as it was if there is none. A case whose
// search text no longer matches the file format would then write an undamaged file and fail on the
// loaded value.
std::string Replace(std::string s, const std::string& from, const std::string& to) {
    auto at = s.find(from);
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
}
}  // namespace

// The truncated case cuts three characters after the closing quote of the first "value" key. Cases
// from NoValuesTable on are valid JSON and have to be caught by checks on structure, tag, payload
// or size.
INSTANTIATE_TEST_SUITE_P(
    Table, SaveFileDamageTest,
    ::testing::Values(
        DamagedSave{"Empty", [](const std::string&) { return std::string(); }, "not JSON"},
        DamagedSave{"TruncatedMidValue", [](const std::string& g) { return g.substr(0, g.find("\"value\"") + 10); },
                    "not JSON"},
        DamagedSave{"RandomBytes",
                    [](const std::string&) {
                        std::string s;
                        // The fixed seed keeps the bytes the same from run to run, so a failure
                        // can be repeated.
                        Engine::Random r(7);
                        for (int i = 0; i < 4096; ++i) s += static_cast<char>(r.Range(0, 256));
                        return s;
                    },
                    "not JSON"},
        DamagedSave{"NoValuesTable", [](const std::string&) { return std::string(R"({"format":"x"})"); },
                    "no values table"},
        DamagedSave{"IntTagWithText",
                    [](const std::string&) {
                        return std::string(R"({"values":{"Slot0_Wallet":{"type":"int","value":"many"}}})");
                    },
                    "key Slot0_Wallet holds an int that is not an integer"},
        DamagedSave{"ClassNameAsTag",
                    [](const std::string& g) { return Replace(g, "\"record\"", "\"TQ.Gameplay.Currency.Wallet\""); },
                    "key Slot0_Wallet holds the unknown type tag \"TQ.Gameplay.Currency.Wallet\""},
        DamagedSave{"UntypedValue",
                    [](const std::string&) { return std::string(R"({"values":{"Slot0_Wallet":[1,2,3]}})"); },
                    "key Slot0_Wallet holds not a typed value"},
        DamagedSave{"HugeFile",
                    [](const std::string& g) {
                        // Valid JSON text, but far beyond anything the game writes.
                        std::string s = g.substr(0, g.size() - 3);
                        // The closing }} and newline are taken off, the spaces go in, and the
                        // ending is put back. The text still parses, so size is the sole reason to
                        // refuse it.
                        s += std::string(Engine::AtomicFile::MaxBytes, ' ');
                        return s + "}}\n";
                    },
                    "larger than"}),
    [](const auto& info) { return info.param.name; });
