/*
 * Checks that saved files survive failed writes and damage. Write goes through a temporary file
 * and keeps the previous version as a backup. Load judges the bytes with a parser given by the
 * caller, sets a damaged file aside under a new name and puts a good backup in its place. Its
 * return value tells where the data came from, and the tests compare that with what is left on
 * disk and in the log.
 */
#include "engine/io/AtomicFile.h"

#include <sys/stat.h>

#include "engine/io/StorageHealth.h"

#include "TempDataDir.h"

using Engine::AtomicFile;
using Engine::LogLevel;

namespace {
// Accepts text starting with "ok".
std::string OkParser(std::string_view bytes) { return bytes.substr(0, 2) == "ok" ? "" : "not ok"; }
}  // namespace

using AtomicFileTest = TempDataDir;

TEST_F(AtomicFileTest, WriteKeepsThePreviousFileAsBackup) {
    auto file = dir / "f.json";
    AtomicFile::Write(file, "ok one");
    // The first write has no earlier version to keep.
    EXPECT_FALSE(std::filesystem::exists(AtomicFile::BackupPath(file)));
    AtomicFile::Write(file, "ok two");
    AtomicFile::Write(file, "ok three");
    EXPECT_EQ(ReadRaw("f.json"), "ok three");
    // The backup goes back one version only: after three writes it holds the second, and the first
    // is gone.
    EXPECT_EQ(ReadRaw("f.json.bak"), "ok two");
    EXPECT_FALSE(std::filesystem::exists(dir / "f.json.tmp"));
}

TEST_F(AtomicFileTest, WriteWithoutBackupLeavesTheBackupAlone) {
    auto file = dir / "f.json";
    AtomicFile::Write(file, "ok one");
    AtomicFile::Write(file, "ok two");
    // With false the replaced version is not kept: "ok two" is lost and the backup stays one
    // version older.
    AtomicFile::Write(file, "ok three", false);
    EXPECT_EQ(ReadRaw("f.json.bak"), "ok one");
}

TEST_F(AtomicFileTest, FailedWriteThrowsKeepsTheOldFileAndIsCounted) {
    auto file = dir / "f.json";
    AtomicFile::Write(file, "ok one");
    // The counter covers the whole process and may already have counted other failures, so only
    // the difference is checked.
    const unsigned before = Engine::StorageHealth::Failures();
    // A directory in the temporary file's place makes the write fail.
    std::filesystem::create_directory(dir / "f.json.tmp");
    EXPECT_THROW(AtomicFile::Write(file, "ok two"), std::runtime_error);
    EXPECT_EQ(ReadRaw("f.json"), "ok one");
    EXPECT_EQ(Engine::StorageHealth::Failures(), before + 1);
    // The failure names the temporary file, because that is where the write stopped.
    EXPECT_NE(Engine::StorageHealth::LastFailure().find("f.json.tmp"), std::string::npos);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Saving failed: Could not create"));
}

// What a player's folder can hold in the file's and the backup's places; every case loads
// without blocking and leaves a regular file or none.
struct InPlace {
    const char* name;
    const char* primary;  // "ok ...", "garbage", "fifo", "dir" or nullptr (missing)
    const char* backup;
    AtomicFile::Source source;
    const char* after;  // the file's contents afterwards, nullptr: no file
    int primaryAside, backupAside;
};

// GoogleTest finds this by argument type and prints the case's name in place of its raw bytes.
void PrintTo(const InPlace& c, std::ostream* os) { *os << c.name; }

// TempDataDir is an ordinary fixture, so the parameter has to come in through the second base.
class AtomicFileInPlaceTest : public TempDataDir, public ::testing::WithParamInterface<InPlace> {
protected:
    // Puts one of the listed things in place; null leaves the place empty. The folder gets a child
    // because a folder with contents can be neither replaced by a rename nor deleted by a plain
    // remove.
    void Put(const std::string& name, const char* what) {
        if (!what) return;
        // Opening a named pipe for reading blocks until someone writes to it, so a Load that
        // simply opened the path would hang here.
        if (std::string(what) == "fifo") ASSERT_EQ(::mkfifo((dir / name).c_str(), 0644), 0);
        else if (std::string(what) == "dir") std::filesystem::create_directories(dir / name / "inside");
        else WriteRaw(name, what);
    }
};

TEST_P(AtomicFileInPlaceTest, LoadsTheBestThereIs) {
    const InPlace& c = GetParam();
    Put("f.json", c.primary);
    Put("f.json.bak", c.backup);
    // The parser returns an empty text for good bytes, otherwise the reason for refusing them.
    EXPECT_EQ(AtomicFile::Load(dir / "f.json", "test file", OkParser), c.source);
    if (c.after) {
        EXPECT_TRUE(std::filesystem::is_regular_file(dir / "f.json"));
        EXPECT_EQ(ReadRaw("f.json"), c.after);
    } else {
        EXPECT_FALSE(std::filesystem::exists(dir / "f.json"));
    }
    // The two patterns do not overlap, since a backup set aside has ".bak" before ".damaged-".
    EXPECT_EQ(CountFiles("f.json.damaged-"), c.primaryAside);
    EXPECT_EQ(CountFiles("f.json.bak.damaged-"), c.backupAside);
}

// The backup is examined only when the file itself fails, so a pipe in its place stays untouched
// beside a good file and is set aside beside a damaged one. A missing file with a damaged backup
// gives Defaults and not Missing, because something was there and could not be used.
INSTANTIATE_TEST_SUITE_P(
    Cases, AtomicFileInPlaceTest,
    ::testing::Values(InPlace{"MissingWithGoodBackup", nullptr, "ok backup", AtomicFile::Source::Backup, "ok backup", 0, 0},
                      InPlace{"MissingWithDamagedBackup", nullptr, "garbage", AtomicFile::Source::Defaults, nullptr, 0, 1},
                      InPlace{"FifoWithGoodBackup", "fifo", "ok backup", AtomicFile::Source::Backup, "ok backup", 1, 0},
                      InPlace{"FifoWithoutBackup", "fifo", nullptr, AtomicFile::Source::Defaults, nullptr, 1, 0},
                      InPlace{"FolderWithGoodBackup", "dir", "ok backup", AtomicFile::Source::Backup, "ok backup", 1, 0},
                      InPlace{"GoodWithFifoBackup", "ok file", "fifo", AtomicFile::Source::File, "ok file", 0, 0},
                      InPlace{"DamagedWithFifoBackup", "garbage", "fifo", AtomicFile::Source::Defaults, nullptr, 1, 1},
                      InPlace{"DamagedWithGoodBackup", "garbage", "ok backup", AtomicFile::Source::Backup, "ok backup", 1, 0}),
    [](const ::testing::TestParamInfo<InPlace>& info) { return std::string(info.param.name); });

TEST_F(AtomicFileTest, TheBackupOfAMissingFileIsSaidAndPutInPlace) {
    WriteRaw("f.json.bak", "ok backup");
    EXPECT_EQ(AtomicFile::Load(dir / "f.json", "test file", OkParser), AtomicFile::Source::Backup);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "is missing; trying its backup"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "The test file was loaded from its backup"));
    // The backup is copied into place and not moved, so there are two good copies again.
    EXPECT_EQ(ReadRaw("f.json.bak"), "ok backup");
}

TEST_F(AtomicFileTest, AFifoInTheFilesPlaceIsNotMadeTheBackup) {
    WriteRaw("f.json.bak", "ok old");
    ASSERT_EQ(::mkfifo((dir / "f.json").c_str(), 0644), 0);
    // Write normally turns the existing file into the backup. Doing that with a pipe would destroy
    // the only good older version.
    AtomicFile::Write(dir / "f.json", "ok new");
    EXPECT_EQ(ReadRaw("f.json"), "ok new");
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / "f.json.bak"));
    EXPECT_EQ(ReadRaw("f.json.bak"), "ok old");
}

TEST_F(AtomicFileTest, MissingFileLoadsAsMissingWithoutLog) {
    EXPECT_EQ(AtomicFile::Load(dir / "none.json", "test file", OkParser), AtomicFile::Source::Missing);
    // A file that was never saved is normal, so nothing may be logged as an error.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AtomicFileTest, DamagedFileIsSetAsideAndTheBackupPutBack) {
    WriteRaw("f.json", "garbage");
    WriteRaw("f.json.bak", "ok backup");
    EXPECT_EQ(AtomicFile::Load(dir / "f.json", "test file", OkParser), AtomicFile::Source::Backup);
    EXPECT_EQ(ReadRaw("f.json"), "ok backup");
    EXPECT_EQ(CountFiles("f.json.damaged-"), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "The test file"));
    // The text in brackets is what the parser returned, so the log says why the file was refused.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "is damaged (not ok); set aside as f.json.damaged-"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "was loaded from its backup"));
}

TEST_F(AtomicFileTest, DamagedFileAndBackupGiveDefaults) {
    WriteRaw("f.json", "garbage");
    WriteRaw("f.json.bak", "more garbage");
    // With both copies unusable, each is set aside and no file remains, which leaves the caller to
    // start from its defaults.
    EXPECT_EQ(AtomicFile::Load(dir / "f.json", "test file", OkParser), AtomicFile::Source::Defaults);
    EXPECT_EQ(CountFiles("f.json.damaged-"), 1);
    EXPECT_EQ(CountFiles("f.json.bak.damaged-"), 1);
    EXPECT_FALSE(std::filesystem::exists(dir / "f.json"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "is damaged too"));
}

TEST_F(AtomicFileTest, SetAsideNamesDoNotCollide) {
    // There is no backup, so each round leaves the place empty for the next damaged file. The
    // rounds follow each other within moments, so the names must differ even then, or an earlier
    // file would be overwritten.
    for (int i = 0; i < 3; ++i) {
        WriteRaw("f.json", "garbage");
        AtomicFile::Load(dir / "f.json", "test file", OkParser);
    }
    EXPECT_EQ(CountFiles("f.json.damaged-"), 3);
}

TEST_F(AtomicFileTest, OversizedFileIsTreatedAsDamagedUnread) {
    auto file = dir / "f.json";
    AtomicFile::Write(file, "ok small");
    // One byte over the limit. The file still starts with "ok", so its contents alone would not
    // give it away; the size has to be checked before reading.
    std::filesystem::resize_file(file, AtomicFile::MaxBytes + 1);  // sparse, cheap
    bool parsed = false;
    auto source = AtomicFile::Load(file, "test file", [&](std::string_view) {
        parsed = true;
        return std::string("should not be read");
    });
    // Only one write was made, so there is no backup to fall back on.
    EXPECT_EQ(source, AtomicFile::Source::Defaults);
    EXPECT_FALSE(parsed);
    EXPECT_TRUE(log.Contains("larger than"));
}

TEST_F(AtomicFileTest, RemoveDeletesFileAndBackup) {
    auto file = dir / "f.json";
    AtomicFile::Write(file, "ok one");
    // The second write creates the backup, so that Remove has both files to delete.
    AtomicFile::Write(file, "ok two");
    AtomicFile::Remove(file);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_FALSE(std::filesystem::exists(AtomicFile::BackupPath(file)));
}
