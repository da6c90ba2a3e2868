// The game executable on data folders a player's machine can hand it, and with the quit
// signals a desktop sends: every case ends, says what happened, and keeps what can be kept.
// Each run is a process of its own; nothing waits on the machine's speed (a signal is sent
// once the game has said it is running, and only a hang guard of minutes limits a run).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/io/DataDirectory.h"
#include "engine/savefile/SaveFile.h"
#include "support/TempDir.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int exitCode = -1;  // -N when ended by signal N, -1000 when it hung
    std::string output;
};

// Runs argv with stdout and stderr into one pipe. When `signal` is set it is sent once a line
// holding `whenSeen` has come out.
Outcome Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv, int signal = 0,
              const std::string& whenSeen = "") {
    Outcome out;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return out;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> envp, args;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> argCopy = argv;
    for (auto& a : argCopy) args.push_back(a.data());
    args.push_back(nullptr);
    pid_t pid = -1;
    int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (spawned != 0) {
        ::close(fds[0]);
        out.output = "could not start " + argv[0];
        return out;
    }
    bool sent = signal == 0;
    // A guard against a hang only: a healthy run ends long before.
    int guardSeconds = 600;
    char buffer[4096];
    for (;;) {
        pollfd p{fds[0], POLLIN, 0};
        int ready = ::poll(&p, 1, 1000);
        if (ready == 0) {
            if (--guardSeconds > 0) continue;
            ::kill(pid, SIGKILL);
            out.output += "\n[hung: killed]";
            break;
        }
        ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        out.output.append(buffer, static_cast<size_t>(n));
        if (!sent && out.output.find(whenSeen) != std::string::npos) {
            ::kill(pid, signal);
            sent = true;
        }
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (out.output.find("[hung: killed]") != std::string::npos) out.exitCode = -1000;
    else if (WIFEXITED(status)) out.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status)) out.exitCode = -WTERMSIG(status);
    return out;
}

std::string Text(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int CountNamed(const fs::path& dir, const std::string& prefix) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind(prefix, 0) == 0) ++n;
    return n;
}

// A save file holding one value only this test writes, made by the game's own save code.
void WriteMarkedSave(const fs::path& dir, const fs::path& as) {
    Engine::DataDirectory::Set(dir);
    Engine::SaveFile::Reset();
    Engine::SaveFile::Save("Slot0_Marker", Engine::SaveValue::String("kept"));
    Engine::SaveFile::Reset();
    if (as.filename() != "save.json") fs::rename(dir / "save.json", as);
}

// Root passes every permission check, so for root a read-only folder is a read-only bind
// mount of it in a private mount namespace (unshare); where that is not allowed either,
// temporary-file places taken by folders make every save fail the same way.
bool NamespacesWork() { return std::system("unshare -rm true >/dev/null 2>&1") == 0; }

struct FolderCase {
    const char* name;
    // Prepares the folder; may put a command in front of the game (a wrapper).
    std::function<std::vector<std::string>(const fs::path& dir)> prepare;
    std::vector<std::string> args;  // after the data folder
    int signal = 0;                 // sent once the scene has loaded
    int exitCode = 0;
    std::vector<std::string> said;  // lines the run must have printed
    std::function<void(const fs::path& dir, const Outcome&)> check;
};

std::string Name(const ::testing::TestParamInfo<FolderCase>& info) { return info.param.name; }
void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }

class DataFolderTest : public ::testing::TestWithParam<FolderCase> {
protected:
    TestSupport::TempDir temp{"orb-data-folder"};
    const fs::path dir = temp.Path() / "data";
};

TEST_P(DataFolderTest, TheGameEndsAndSaysWhatHappened) {
    const FolderCase& c = GetParam();
    fs::create_directories(dir);
    {
        // A player who answered the consent form before: the start-up goes straight on.
        std::ofstream store(dir / "platform.json");
        store << R"({"format": "orbconquest-prefs", "version": 1, "entries": {"consent_answered": {"type": "int", "value": 1}}})";
    }
    std::vector<std::string> argv = c.prepare ? c.prepare(dir) : std::vector<std::string>{};
    for (const char* a : {ORB_GAME_EXE, "--data-dir"}) argv.emplace_back(a);
    argv.push_back(dir.string());
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    Outcome run = Spawn(argv, {"SDL_VIDEODRIVER=offscreen"}, c.signal, "Scene Game loaded");
    // Writable again for the checks and the clean-up.
    ::chmod(dir.c_str(), 0755);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
    for (const auto& line : c.said) EXPECT_NE(run.output.find(line), std::string::npos) << "no \"" << line << "\" in\n" << run.output;
    if (c.check) c.check(dir, run);
}

const std::vector<std::string> kLifecycle = {"Stopping after", "Application quit"};

INSTANTIATE_TEST_SUITE_P(
    Cases, DataFolderTest,
    ::testing::Values(
        // The write order never leaves a folder without save.json, but a player can delete it.
        FolderCase{"DeletedPrimaryLoadsTheBackup",
                   [](const fs::path& dir) {
                       WriteMarkedSave(dir, dir / "save.json.bak");
                       return std::vector<std::string>{};
                   },
                   {"--headless", "--frames", "3"}, 0, 0,
                   {"The save file " , "is missing; trying its backup", "The save file was loaded from its backup"},
                   [](const fs::path& dir, const Outcome&) {
                       EXPECT_NE(Text(dir / "save.json").find("\"Slot0_Marker\""), std::string::npos) << Text(dir / "save.json");
                   }},
        // A FIFO would block the first read forever.
        FolderCase{"FifoInPlaceOfTheSaveIsSetAside",
                   [](const fs::path& dir) {
                       WriteMarkedSave(dir, dir / "save.json.bak");
                       EXPECT_EQ(::mkfifo((dir / "save.json").c_str(), 0644), 0);
                       return std::vector<std::string>{};
                   },
                   {"--headless", "--frames", "3"}, 0, 0, {"is damaged (not a regular file); set aside as save.json.damaged-"},
                   [](const fs::path& dir, const Outcome&) {
                       EXPECT_TRUE(fs::is_regular_file(dir / "save.json"));
                       EXPECT_NE(Text(dir / "save.json").find("\"Slot0_Marker\""), std::string::npos);
                       EXPECT_EQ(CountNamed(dir, "save.json.damaged-"), 1);
                   }},
        FolderCase{"FifoInPlaceOfThePreferencesIsSetAside",
                   [](const fs::path& dir) {
                       EXPECT_EQ(::mkfifo((dir / "prefs.json").c_str(), 0644), 0);
                       return std::vector<std::string>{};
                   },
                   {"--headless", "--frames", "3"}, 0, 0, {"The preference file ", "is damaged (not a regular file)"},
                   [](const fs::path& dir, const Outcome&) { EXPECT_EQ(CountNamed(dir, "prefs.json.damaged-"), 1); }},
        FolderCase{"ReadOnlyFolderExitsNonZeroWithTheReason",
                   [](const fs::path& dir) {
                       std::vector<std::string> wrap;
                       if (::geteuid() != 0) {
                           ::chmod(dir.c_str(), 0555);
                       } else if (NamespacesWork()) {
                           wrap = {"unshare", "-rm", "sh", "-c",
                                   "mount --bind \"$1\" \"$1\" && mount -o remount,bind,ro \"$1\" && shift && exec \"$@\"", "sh",
                                   dir.string()};
                       } else {
                           for (const char* taken : {"save.json.tmp/x", "prefs.json.tmp/x"}) fs::create_directories(dir / taken);
                       }
                       return wrap;
                   },
                   {"--headless", "--frames", "3"}, 0, 1,
                   {"Saving failed: ", "did not reach the disk during this run", "Application quit"},
                   [](const fs::path&, const Outcome& run) {
                       bool reason = run.output.find("Read-only file system") != std::string::npos ||
                                     run.output.find("Permission denied") != std::string::npos ||
                                     run.output.find("Is a directory") != std::string::npos;
                       EXPECT_TRUE(reason) << run.output;
                   }},
        // /dev/full takes no byte: what a full disk does to the save.
        FolderCase{"FullDiskExitsNonZeroWithTheReason",
                   [](const fs::path& dir) {
                       fs::create_symlink("/dev/full", dir / "save.json.tmp");
                       return std::vector<std::string>{};
                   },
                   // 10 s of play: the time actions are queued after 5 s, so there is a save to write.
                   {"--headless", "--frames", "40", "--dt", "0.25"}, 0, 1,
                   {"No space left on device", "did not reach the disk during this run"}, nullptr},
        FolderCase{"SigtermHeadless", nullptr, {"--headless"}, SIGTERM, 0, {"Quitting on signal 15", "Stopping after", "Application quit"},
                   nullptr},
        FolderCase{"SigintHeadless", nullptr, {"--headless"}, SIGINT, 0, {"Quitting on signal 2", "Stopping after", "Application quit"},
                   nullptr},
        FolderCase{"SighupHeadless", nullptr, {"--headless"}, SIGHUP, 0, {"Quitting on signal 1", "Stopping after", "Application quit"},
                   nullptr},
        FolderCase{"SigtermWindow", nullptr, {"--dt", "0.02"}, SIGTERM, 0, {"Quitting on signal 15", "Stopping after", "Application quit"},
                   nullptr},
        FolderCase{"SighupWindow", nullptr, {"--dt", "0.02"}, SIGHUP, 0, {"Quitting on signal 1", "Stopping after", "Application quit"},
                   nullptr}),
    Name);

}  // namespace
