// A child process writes and flushes saves in a loop and is killed with SIGKILL
// at random moments; every next start must find a complete save, old or new.
// The child is this test program run again with ORB_SAVE_CRASH_CHILD set: a test
// environment takes over before any test runs. The child reports each finished flush, and
// the kill comes after a random number of them (then a random pause), so how far the child
// got does not depend on the machine's speed.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

#include "SaveFixture.h"
#include "engine/core/LogOutput.h"
#include "engine/core/Random.h"

extern char** environ;

using Game::SaveSystem::Core::SaveManager;
using Game::SaveSystem::Core::SMSettings;

namespace {

constexpr const char* ChildEnv = "ORB_SAVE_CRASH_CHILD";
constexpr int RegionCount = 40;

std::vector<int> BlobFor(int gen) { return std::vector<int>(static_cast<size_t>(200 + gen % 3000), gen); }

[[noreturn]] void RunChild(const char* dir) {
    Engine::LogOutput::SetConsole(false);
    Engine::DataDirectory::Set(dir);
    Game::SaveSystem::Core::SaveManager saves;
    int gen = saves.Load("Gen", 0);
    const char ready = 'R';
    if (::write(3, &ready, 1) != 1) _exit(2);
    for (;;) {
        ++gen;
        saves.Save("Gen", gen);
        saves.Save("Blob", BlobFor(gen));
        saves.Save("Check", gen * 7 + 1);
        for (int r = 0; r < RegionCount; ++r) saves.Save("R" + std::to_string(r), gen);
        saves.SaveCacheToDisk();
        const char flushed = 'F';
        if (::write(3, &flushed, 1) != 1) _exit(2);
        // Write-through values take the other path to the disk.
        saves.Save("Through", gen, saves.DefaultCacheSettings());
    }
}

class CrashChildEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (const char* dir = std::getenv(ChildEnv)) RunChild(dir);
    }
};

[[maybe_unused]] const auto* const g_childEnvironment = ::testing::AddGlobalTestEnvironment(new CrashChildEnvironment);

pid_t SpawnChild(const std::filesystem::path& dir, int& readyFd) {
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return -1;
    // Above 3, so that the dup2 below always makes a fresh, inheritable fd 3.
    int fds[2] = {::fcntl(pipeFds[0], F_DUPFD_CLOEXEC, 10), ::fcntl(pipeFds[1], F_DUPFD_CLOEXEC, 10)};
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);

    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::string_view(*e).rfind(ChildEnv, 0) != 0) env.emplace_back(*e);
    env.push_back(std::string(ChildEnv) + "=" + dir.string());
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=SaveCrashTest.*";
    char* argv[] = {self.data(), filter.data(), nullptr};

    pid_t pid = -1;
    if (posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    readyFd = fds[0];
    return pid;
}

// Reads the child's reports until it is ready and has finished `flushes` flushes. The
// timeout only guards against a child that hangs.
bool WaitFor(int fd, int flushes) {
    bool ready = false;
    for (int seen = 0; !ready || seen < flushes;) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 300000) != 1) return false;
        char c = 0;
        if (::read(fd, &c, 1) != 1) return false;
        if (c == 'R') ready = true;
        else if (c == 'F') ++seen;
    }
    return true;
}

}  // namespace

using SaveCrashTest = SaveFixture;

TEST_F(SaveCrashTest, KilledWritersAlwaysLeaveACompleteSave) {
    const auto seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    Engine::Random random(seed);
    RecordProperty("seed", std::to_string(seed));
    const auto data = dir / "data";
    std::filesystem::create_directories(data);

    int lastGen = 0, lastThrough = -1, advanced = 0, withAFlush = 0;
    for (int run = 0; run < 200; ++run) {
        int readyFd = -1;
        pid_t pid = SpawnChild(data, readyFd);
        ASSERT_GT(pid, 0);
        // Some kills before the first flush ends, most after one to three.
        const int flushes = random.Range(0, 4);
        withAFlush += flushes > 0;
        const bool ready = WaitFor(readyFd, flushes);
        if (ready) std::this_thread::sleep_for(std::chrono::microseconds(random.Range(0, 30000)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ::close(readyFd);
        ASSERT_TRUE(ready) << "child did not start, run " << run;
        ASSERT_TRUE(WIFSIGNALED(status)) << "child ended by itself, run " << run;

        Restart();
        log.Clear();
        const int gen = Saves().Load("Gen", 0);
        SCOPED_TRACE("run " + std::to_string(run) + ", seed " + std::to_string(seed) + ", gen " + std::to_string(gen));
        ASSERT_GE(gen, lastGen) << "an older save came back";
        if (gen > 0) {
            EXPECT_EQ(Saves().Load("Check", 0), gen * 7 + 1);
            EXPECT_EQ(Saves().Load("Blob", std::vector<int>{}), BlobFor(gen));
            for (int r = 0; r < RegionCount; ++r) ASSERT_EQ(Saves().Load("R" + std::to_string(r), 0), gen);
            // Written after the flush of its generation, so never ahead of it.
            const int through = Saves().Load("Through", -1);
            EXPECT_LE(through, gen);
            EXPECT_GE(through, lastThrough);
            lastThrough = through;
        }
        ASSERT_EQ(log.Count(Engine::LogLevel::Error), 0) << log.Lines().front().text;
        if (gen > lastGen) ++advanced;
        lastGen = gen;
    }
    for (const auto& e : std::filesystem::directory_iterator(data))
        EXPECT_EQ(e.path().filename().string().find("damaged"), std::string::npos) << e.path();
    // Every run killed after a finished flush left a newer generation.
    EXPECT_GE(advanced, withAFlush);
    EXPECT_GT(withAFlush, 100);
}
