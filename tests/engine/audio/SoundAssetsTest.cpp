/*
 * Checks the sound files under Audio: that the generating script reproduces them byte for byte,
 * that their format and total size stay within limits, that they begin and end smoothly, and that
 * files which cannot be read are reported. The two name lists drive the format and click tests.
 * One-shots and loops are kept apart because they end differently: a one-shot must reach silence,
 * while a loop must join its own start.
 */
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/LogCapture.h"
#include "support/TempDir.h"

using namespace Engine;

namespace {
// The sounds the game names; loops are played with the loop flag or one after another.
const std::vector<std::string> kOneShots = {"ButtonClick", "ZoomTick", "Hit1", "Hit2", "Hit3", "ConquestFanfare", "Coin"};
const std::vector<std::string> kLoops = {"BattleLoop1", "BattleLoop2", "Music1", "Music2"};

std::vector<char> Bytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Names only, from this one directory and without its subdirectories. A set makes the comparison
// independent of the order in which the file system lists them.
std::set<std::string> Wavs(const std::filesystem::path& dir) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().extension() == ".wav") names.insert(e.path().filename().string());
    return names;
}

// Scales 16-bit samples to about -1 to 1, so the limits below are fractions of full scale.
float Sample(const AudioClip& c, size_t i) { return static_cast<float>(c.Samples()[i]) / 32767.0f; }
}  // namespace

TEST(SoundAssetsTest, TheCommittedSoundsAreExactlyWhatTheScriptMakes) {
    TestSupport::TempDir tmp("orb-sounds");
    std::filesystem::path audio = Assets::Root() / "Audio";
    // The script gets the output directory as its argument and writes there, leaving the committed
    // files alone. The test needs python3 on the path; the quotes keep directories with spaces in
    // one piece.
    std::string cmd = "python3 '" + (audio / "MakeSounds.py").string() + "' '" + tmp.Path().string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    auto made = Wavs(tmp.Path());
    // Comparing the sets catches files missing on either side; the loop below then only has to
    // compare contents.
    EXPECT_EQ(made, Wavs(audio));
    for (const auto& name : made) EXPECT_TRUE(Bytes(tmp.Path() / name) == Bytes(audio / name)) << name << " differs; rerun the script";
}

TEST(SoundAssetsTest, EverySoundIsMono16BitAt22050HzAndTheSetStaysUnder2MB) {
    std::uintmax_t total = 0;
    std::vector<std::string> all = kOneShots;
    all.insert(all.end(), kLoops.begin(), kLoops.end());
    for (const auto& name : all) {
        auto file = Assets::Root() / "Audio" / (name + ".wav");
        // libsndfile expects the format field to be zero when it opens a file for reading, so the
        // struct is cleared. It is asked directly because the encoding in the file is what is
        // being checked.
        SF_INFO info{};
        SNDFILE* f = sf_open(file.string().c_str(), SFM_READ, &info);
        ASSERT_NE(f, nullptr) << name;
        sf_close(f);
        EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16) << name;
        total += std::filesystem::file_size(file);

        auto clip = AudioClip::Load("Audio/" + name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(clip->Name(), name);
        EXPECT_EQ(clip->Channels(), 1) << name;
        EXPECT_EQ(clip->Frequency(), 22050) << name;
        EXPECT_GT(clip->Length(), 0.02) << name;
    }
    EXPECT_LT(total, 2u * 1024u * 1024u);
    for (const char* music : {"Audio/Music1", "Audio/Music2"}) EXPECT_NEAR(AudioClip::Load(music)->Length(), 10.0, 0.5) << music;
}

TEST(SoundAssetsTest, SoundsStartAndEndWithoutAClick) {
    // One-shots rise from and fall back to silence.
    for (const auto& name : kOneShots) {
        auto c = AudioClip::Load("Audio/" + name);
        ASSERT_NE(c, nullptr) << name;
        EXPECT_LT(std::abs(Sample(*c, 0)), 0.01f) << name;
        EXPECT_LT(std::abs(Sample(*c, c->Samples().size() - 1)), 0.01f) << name;
    }
    // A loop's last sample runs into its first no harder than its ordinary steps do.
    for (const auto& name : kLoops) {
        auto c = AudioClip::Load("Audio/" + name);
        ASSERT_NE(c, nullptr) << name;
        size_t n = c->Samples().size();
        std::vector<float> steps;
        for (size_t i = 1; i < n; ++i) steps.push_back(std::abs(Sample(*c, i) - Sample(*c, i - 1)));
        // Puts the 99th percentile step in its place without sorting the rest. A clip of 22050
        // samples has 22049 steps, and the index is 22049 * 99 / 100 = 21828.
        std::nth_element(steps.begin(), steps.begin() + static_cast<long>(steps.size() * 99 / 100), steps.end());
        float p99 = steps[steps.size() * 99 / 100];
        // The jump from the last sample back to the first may be no larger than that step, so the
        // seam is judged against the loop's own loudness and not a fixed limit.
        EXPECT_LE(std::abs(Sample(*c, 0) - Sample(*c, n - 1)), p99) << name;
    }
}

TEST(SoundAssetsTest, AMissingOrBrokenFileGivesNoClipAndAnError) {
    TestSupport::TempDir tmp("orb-badclip");
    auto bad = tmp.Path() / "Broken.wav";
    std::ofstream(bad) << "not a wave file";
    LogCapture log;
    EXPECT_EQ(AudioClip::LoadFile(bad), nullptr);
    EXPECT_EQ(AudioClip::Load("Audio/NoSuchSound"), nullptr);
    // One error for each failed load: the unreadable file and the missing one.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}
