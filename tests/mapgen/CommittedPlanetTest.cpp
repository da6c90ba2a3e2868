/*
 * Runs the content check on the asset folder, taken from ORB_ASSETS or the compiled-in path, and
 * prints its report with the region count held to the allowed range. A second test runs the same
 * check on a folder with no planet in it and expects it to fail.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "ContentCheck.h"

namespace {

std::filesystem::path AssetRoot() {
    if (const char* env = std::getenv("ORB_ASSETS")) return env;
    return ORB_SOURCE_ASSETS;
}

}  // namespace

TEST(CommittedPlanet, PassesTheContentCheck) {
    const auto report = MapGen::ContentCheck::Run(AssetRoot());
    std::cout << report.Text();
    EXPECT_GE(report.regions, MapGen::ContentCheck::MinRegions);
    EXPECT_LE(report.regions, MapGen::ContentCheck::MaxRegions);
    EXPECT_EQ(report.countryLines.front(), "UNDEFINED 0");
    EXPECT_TRUE(report.Passed());
    for (const auto& e : report.errors) ADD_FAILURE() << e;
}

TEST(CommittedPlanet, CheckFindsABrokenPlanet) {
    // A planet folder without data fails instead of passing quietly.
    const auto empty = std::filesystem::temp_directory_path() / "orb-mapgen-empty";
    // Does nothing if the folder is still there from an earlier run, so the test can be repeated.
    std::filesystem::create_directories(empty);
    const auto report = MapGen::ContentCheck::Run(empty);
    EXPECT_FALSE(report.Passed());
}
