/*
 * Runs the real game as a child process on a machine made to look as if it had no audio device,
 * and reads its printed output. The run must still reach its frame limit and exit with 0, with the
 * warning printed exactly once.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {
// Appends stdout and stderr to output in the order they arrive. A result of -1 means the command
// could not be started or did not exit normally, for example after a signal.
int RunGame(const std::string& command, std::string& output) {
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return -1;
    std::array<char, 512> buf{};
    while (fgets(buf.data(), buf.size(), p)) output += buf.data();
    int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int Count(const std::string& text, const std::string& fragment) {
    int n = 0;
    for (size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1)) ++n;
    return n;
}
}  // namespace

// OpenAL is given a driver list it cannot match, so no machine has a device for it.
TEST(AudioFallbackTest, TheWindowBuildWithoutAnAudioDeviceRunsSilentWithOneWarning) {
    auto dir = std::filesystem::temp_directory_path() / ("orb-nodevice-" + std::to_string(::getpid()));
    std::string out;
    int code = RunGame("env ALSOFT_DRIVERS=orb-none SDL_VIDEODRIVER=offscreen " + std::string(ORB_GAME_EXE) +
                       " --frames 10 --data-dir " + dir.string(),
                   out);
    EXPECT_EQ(code, 0) << out;
    EXPECT_EQ(Count(out, "[warning] No audio device"), 1) << out;
    EXPECT_EQ(Count(out, "Audio output:"), 0) << out;
    EXPECT_NE(out.find("Stopping after 10 frames"), std::string::npos) << out;
    std::filesystem::remove_all(dir);
}
