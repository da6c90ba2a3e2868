/*
 * Plays sources through OpenAL Soft into memory and measures the samples that come out. Rendering
 * moves the device on, so a test passes time by calling Render, and calls Audio::Update(0.0) to
 * carry volume changes to the device or to let a source see that its clip has ended. Levels are
 * compared as ratios to a full-volume measurement taken first in the same test, which keeps them
 * independent of the absolute level OpenAL mixes at.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Tones.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/OpenAlOutput.h"
#include "engine/scene/Runtime.h"

using namespace Engine;

namespace {
constexpr int kRate = 44100;

// OpenAL Soft mixing into memory; the silent output comes back afterwards.
class OpenAlLoopbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        auto out = OpenAlOutput::OpenLoopback(kRate, &error);
        ASSERT_NE(out, nullptr) << error;
        // Taken before the move gives the output to Audio. The pointer is borrowed, so a test that
        // installs another output has to set it again.
        al = out.get();
        Audio::SetOutput(std::move(out));
    }
    // Runs before the fixture's members are destroyed, so the sources in rt still exist when the
    // output changes under them.
    void TearDown() override { Audio::UseSilent(); }

    AudioSource* Speaker(const char* group, AudioClipPtr clip) {
        auto* s = rt.CreateObject("Speaker")->AddComponent<AudioSource>();
        s->SetOutputAudioMixerGroup(group ? Audio::Mixer().FindGroup(group) : nullptr);
        s->SetClip(std::move(clip));
        // Each Rms() call uses up 0.3 seconds of sound, so a one-second tone that did not loop
        // would run out during the fourth measurement.
        s->SetLoop(true);
        return s;
    }

    std::vector<float> Render(double seconds) {
        // Two interleaved floats per frame: a quarter second is 11025 frames and 22050 floats. The
        // device is asked for frames, hence the division by two below.
        std::vector<float> buf(static_cast<size_t>(seconds * kRate) * 2);
        al->Render(buf.data(), static_cast<int>(buf.size() / 2));
        return buf;
    }

    // RMS of both channels over a quarter second, after the gain ramps have settled.
    double Rms() {
        Render(0.05);
        auto buf = Render(0.25);
        double sum = 0.0;
        for (float v : buf) sum += static_cast<double>(v) * v;
        return std::sqrt(sum / static_cast<double>(buf.size()));
    }

    Runtime rt;
    OpenAlOutput* al = nullptr;
};
}  // namespace

TEST_F(OpenAlLoopbackTest, AToneOnSfxFollowsTheGroupVolume) {
    auto* s = Speaker("SFX", AudioTest::Tone(1.0));
    s->Play();
    double full = Rms();
    ASSERT_GT(full, 0.05);
    // A playing source picks the mixer change up at the next audio frame.
    ASSERT_TRUE(Audio::Mixer().SetFloat("SFXVolume", AudioTest::Db(0.5f)));
    Audio::Update(0.0);
    EXPECT_NEAR(Rms() / full, 0.5, 0.005);
    ASSERT_TRUE(Audio::Mixer().SetFloat("SFXVolume", AudioTest::Db(0.0f)));
    Audio::Update(0.0);
    // Silence comes from the gain alone; the source goes on playing and keeps its position moving.
    EXPECT_LT(Rms(), 1e-6);
    EXPECT_TRUE(s->IsPlaying());
}

TEST_F(OpenAlLoopbackTest, GroupsMultiplyTheMasterAndOnlyTheirOwnParameterCounts) {
    auto* s = Speaker("Planet", AudioTest::Tone(1.0));
    s->Play();
    double full = Rms();
    ASSERT_GT(full, 0.05);
    struct Case {
        const char* parameter;
        float linear;
        double ratio;
    };
    // The source sits on Planet, so silencing SFX or Music must leave the ratio at 1.0, while the
    // master reaches it as well.
    for (Case c : {Case{"PlanetVolume", 0.5f, 0.5}, Case{"PlanetVolume", 0.2f, 0.2}, Case{"SFXVolume", 0.0f, 1.0},
                   Case{"AmbientVolume", 0.0f, 1.0}, Case{"MasterVolume", 0.5f, 0.5}, Case{"PlanetVolume", 0.0f, 0.0}}) {
        // Without this the volumes of earlier cases would multiply into the present one.
        Audio::Mixer().Reset();
        ASSERT_TRUE(Audio::Mixer().SetFloat(c.parameter, AudioTest::Db(c.linear)));
        Audio::Update(0.0);
        // One percent of the expected ratio, plus a small constant because the last case expects
        // zero and would otherwise have no tolerance.
        EXPECT_NEAR(Rms() / full, c.ratio, 0.01 * c.ratio + 1e-6) << c.parameter << " at " << c.linear;
    }
    Audio::Mixer().Reset();
    Audio::Mixer().SetFloat("MasterVolume", AudioTest::Db(0.5f));
    Audio::Mixer().SetFloat("PlanetVolume", AudioTest::Db(0.5f));
    Audio::Update(0.0);
    EXPECT_NEAR(Rms() / full, 0.25, 0.0025);
}

TEST_F(OpenAlLoopbackTest, SourceVolumeScalesTheRenderedLevel) {
    auto* s = Speaker("SFX", AudioTest::Tone(1.0));
    s->Play();
    double full = Rms();
    s->SetVolume(0.25f);
    Audio::Update(0.0);
    EXPECT_NEAR(Rms() / full, 0.25, 0.0025);
}

TEST_F(OpenAlLoopbackTest, PlayPositionsComeFromTheDeviceAndAClipEnds) {
    auto* s = Speaker("SFX", AudioTest::Tone(0.5));
    s->SetLoop(false);
    s->SetTime(0.2);
    s->Play();
    // Started at 0.2, so 0.1 seconds of rendering brings the position to 0.3.
    Render(0.1);
    Audio::Update(0.0);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_NEAR(s->Time(), 0.3, 0.02);
    s->Pause();
    Render(0.3);
    EXPECT_NEAR(s->Time(), 0.3, 0.02);
    s->UnPause();
    // From 0.3 another 0.3 seconds passes the end at 0.5; the update after it is where the source
    // is expected to have stopped and gone back to zero.
    Render(0.3);
    Audio::Update(0.0);
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(s->Time(), 0.0);
    EXPECT_LT(Rms(), 1e-6);
}

TEST_F(OpenAlLoopbackTest, ALoopingClipWrapsOnTheDevice) {
    auto* s = Speaker("SFX", AudioTest::Tone(0.5));
    s->Play();
    // 0.7 seconds into a clip of 0.5 leaves 0.2 after one wrap.
    Render(0.7);
    Audio::Update(0.0);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_NEAR(s->Time(), 0.2, 0.02);
}

TEST_F(OpenAlLoopbackTest, SourcesMoveBetweenOutputsWithTheirStateAndPosition) {
    Audio::UseSilent();
    auto* playing = Speaker("SFX", AudioTest::Tone(1.0));
    auto* paused = Speaker("SFX", AudioTest::Tone(1.0, 660.0));
    playing->Play();
    paused->Play();
    // Time on the silent output comes from the frames: 3 x 0.125 = 0.375 seconds for both sources
    // before one is paused.
    for (int i = 0; i < 3; ++i) rt.Step(0.125);
    paused->Pause();

    std::string error;
    auto out = OpenAlOutput::OpenLoopback(kRate, &error);
    ASSERT_NE(out, nullptr) << error;
    // The output opened in SetUp was replaced by UseSilent above, so Render must go to the new
    // one.
    al = out.get();
    Audio::SetOutput(std::move(out));
    EXPECT_TRUE(playing->IsPlaying());
    EXPECT_TRUE(paused->IsPaused());
    EXPECT_NEAR(playing->Time(), 0.375, 0.01);
    EXPECT_NEAR(paused->Time(), 0.375, 0.01);
    EXPECT_GT(Rms(), 0.05);
    paused->Stop();
    playing->Stop();
    EXPECT_LT(Rms(), 1e-6);
}

TEST_F(OpenAlLoopbackTest, AClipIsUploadedOnceAndDroppedWhenNoOneHoldsIt) {
    auto clip = AudioTest::Tone(0.5);
    auto* a = Speaker("SFX", clip);
    auto* b = Speaker("Music", clip);
    a->Play();
    b->Play();
    EXPECT_EQ(al->BufferCount(), 1u);
    // The test's own reference has to go too, or the clip would still be held after both sources
    // let go of it.
    clip.reset();
    a->SetClip(nullptr);
    b->SetClip(nullptr);
    Audio::Update(0.0);
    EXPECT_EQ(al->BufferCount(), 0u);
}
