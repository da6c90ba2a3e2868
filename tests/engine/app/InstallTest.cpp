// An installed copy (cmake --install into a temporary prefix) runs from any working folder:
// the binary finds the assets installed beside it, with no ORB_ASSETS and no source tree.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/TempDir.h"

namespace {
int Shell(const std::string& command, std::string& output) {
    output.clear();
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return -1;
    std::array<char, 512> buf{};
    while (fgets(buf.data(), buf.size(), p)) output += buf.data();
    int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}  // namespace

TEST(InstallTest, AnInstalledCopyFindsItsAssetsFromAnotherFolder) {
    TestSupport::TempDir temp("orb-install");
    const auto prefix = temp.Path() / "prefix";
    std::string out;
    ASSERT_EQ(Shell("'" ORB_CMAKE "' --install '" ORB_BUILD_DIR "' --prefix '" + prefix.string() + "'", out), 0) << out;
    const auto game = prefix / "bin" / "orbconquest";
    ASSERT_TRUE(std::filesystem::is_regular_file(game)) << out;
    const auto assets = prefix / "share" / "orbconquest" / "assets";
    ASSERT_TRUE(std::filesystem::is_regular_file(assets / "Scenes" / "Game.json"));
    EXPECT_FALSE(std::filesystem::exists(assets / "UI" / "MakeSpriteAtlas.py"));  // authoring scripts stay out

    // Started from another folder, without ORB_ASSETS, by a player who answered the consent form before.
    std::filesystem::create_directories(temp.Path() / "data");
    {
        std::ofstream store(temp.Path() / "data" / "platform.json");
        store << R"({"format": "orbconquest-prefs", "version": 1, "entries": {"consent_answered": {"type": "int", "value": 1}}})";
    }
    const auto elsewhere = temp.Path() / "elsewhere";
    std::filesystem::create_directories(elsewhere);
    const std::string run = "cd '" + elsewhere.string() + "' && env -u ORB_ASSETS '" + game.string() +
                            "' --headless --frames 3 --data-dir '" + (temp.Path() / "data").string() + "'";
    ASSERT_EQ(Shell(run, out), 0) << out;
    EXPECT_NE(out.find("Assets: " + assets.string()), std::string::npos) << out;
    EXPECT_NE(out.find("Scene Game loaded"), std::string::npos) << out;

    // ORB_ASSETS still overrides; a folder without the game's assets is refused with the reason.
    EXPECT_EQ(Shell("cd '" + elsewhere.string() + "' && ORB_ASSETS='" + elsewhere.string() + "' '" + game.string() +
                      "' --headless --frames 1 --data-dir '" + (temp.Path() / "data").string() + "'",
                  out),
              1);
    EXPECT_NE(out.find("No game assets in " + elsewhere.string() + " (set ORB_ASSETS"), std::string::npos) << out;
}
