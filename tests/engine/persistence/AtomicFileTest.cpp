#include "engine/io/AtomicFile.h"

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
    EXPECT_FALSE(std::filesystem::exists(AtomicFile::BackupPath(file)));
    AtomicFile::Write(file, "ok two");
    AtomicFile::Write(file, "ok three");
    EXPECT_EQ(ReadRaw("f.json"), "ok three");
    EXPECT_EQ(ReadRaw("f.json.bak"), "ok two");
    EXPECT_FALSE(std::filesystem::exists(dir / "f.json.tmp"));
}

TEST_F(AtomicFileTest, WriteWithoutBackupLeavesTheBackupAlone) {
    auto file = dir / "f.json";
    AtomicFile::Write(file, "ok one");
    AtomicFile::Write(file, "ok two");
    AtomicFile::Write(file, "ok three", false);
    EXPECT_EQ(ReadRaw("f.json.bak"), "ok one");
}

TEST_F(AtomicFileTest, FailedWriteThrowsAndKeepsTheOldFile) {
    auto file = dir / "f.json";
    AtomicFile::Write(file, "ok one");
    // A directory in the temporary file's place makes the write fail.
    std::filesystem::create_directory(dir / "f.json.tmp");
    EXPECT_THROW(AtomicFile::Write(file, "ok two"), std::runtime_error);
    EXPECT_EQ(ReadRaw("f.json"), "ok one");
}

TEST_F(AtomicFileTest, MissingFileLoadsAsMissingWithoutLog) {
    EXPECT_EQ(AtomicFile::Load(dir / "none.json", "test file", OkParser), AtomicFile::Source::Missing);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AtomicFileTest, DamagedFileIsSetAsideAndTheBackupPutBack) {
    WriteRaw("f.json", "garbage");
    WriteRaw("f.json.bak", "ok backup");
    EXPECT_EQ(AtomicFile::Load(dir / "f.json", "test file", OkParser), AtomicFile::Source::Backup);
    EXPECT_EQ(ReadRaw("f.json"), "ok backup");
    EXPECT_EQ(CountFiles("f.json.damaged-"), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "The test file"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "is damaged (not ok); set aside as f.json.damaged-"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "was loaded from its backup"));
}

TEST_F(AtomicFileTest, DamagedFileAndBackupGiveDefaults) {
    WriteRaw("f.json", "garbage");
    WriteRaw("f.json.bak", "more garbage");
    EXPECT_EQ(AtomicFile::Load(dir / "f.json", "test file", OkParser), AtomicFile::Source::Defaults);
    EXPECT_EQ(CountFiles("f.json.damaged-"), 1);
    EXPECT_EQ(CountFiles("f.json.bak.damaged-"), 1);
    EXPECT_FALSE(std::filesystem::exists(dir / "f.json"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "is damaged too"));
}

TEST_F(AtomicFileTest, SetAsideNamesDoNotCollide) {
    for (int i = 0; i < 3; ++i) {
        WriteRaw("f.json", "garbage");
        AtomicFile::Load(dir / "f.json", "test file", OkParser);
    }
    EXPECT_EQ(CountFiles("f.json.damaged-"), 3);
}

TEST_F(AtomicFileTest, OversizedFileIsTreatedAsDamagedUnread) {
    auto file = dir / "f.json";
    AtomicFile::Write(file, "ok small");
    std::filesystem::resize_file(file, AtomicFile::MaxBytes + 1);  // sparse, cheap
    bool parsed = false;
    auto source = AtomicFile::Load(file, "test file", [&](std::string_view) {
        parsed = true;
        return std::string("should not be read");
    });
    EXPECT_EQ(source, AtomicFile::Source::Defaults);
    EXPECT_FALSE(parsed);
    EXPECT_TRUE(log.Contains("larger than"));
}

TEST_F(AtomicFileTest, RemoveDeletesFileAndBackup) {
    auto file = dir / "f.json";
    AtomicFile::Write(file, "ok one");
    AtomicFile::Write(file, "ok two");
    AtomicFile::Remove(file);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_FALSE(std::filesystem::exists(AtomicFile::BackupPath(file)));
}
