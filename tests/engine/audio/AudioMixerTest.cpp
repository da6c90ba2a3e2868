/*
 * Checks the volume mixer: how decibels become linear gains, how named parameters set the volume
 * of a group, and how a group's gain folds in the master's. The first four tests need no audio
 * output and leave no state behind. The last one goes through the global mixer in Audio, which
 * outlives a test and is put back to 0 dB when a Runtime is constructed.
 */
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioMixer.h"
#include "engine/scene/Runtime.h"

using namespace Engine;

TEST(AudioMixerTest, DecibelsBecomeLinearGainsWithSilenceAtTheFloor) {
    struct Case {
        float dB;
        float gain;
    };
    // The gain is 10^(dB/20), so -13.9794 dB gives 10^-0.69897 = 0.2. From -80 dB down the result
    // is silence rather than the tiny value of the formula.
    for (Case c : {Case{0.0f, 1.0f}, Case{-6.0206f, 0.5f}, Case{-13.9794f, 0.2f}, Case{20.0f, 10.0f},
                   Case{-80.0f, 0.0f}, Case{-120.0f, 0.0f}})
        EXPECT_NEAR(AudioMixer::DbToGain(c.dB), c.gain, 1e-4f) << c.dB << " dB";
}

TEST(AudioMixerTest, ExposedParametersDriveTheirGroupsAndClampToTheRange) {
    AudioMixer m;
    struct Case {
        const char* parameter;
        const char* group;
        float set;
        float stored;
    };
    // AmbientVolume is the parameter of the group called Music. A value out of range is still
    // accepted: 30 is stored as 20 and -200 as -80.
    for (Case c : {Case{"MasterVolume", "Master", -3.0f, -3.0f}, Case{"SFXVolume", "SFX", -6.0f, -6.0f},
                   Case{"AmbientVolume", "Music", 30.0f, 20.0f}, Case{"PlanetVolume", "Planet", -200.0f, -80.0f}}) {
        EXPECT_TRUE(m.SetFloat(c.parameter, c.set)) << c.parameter;
        float got = 1.0f;
        EXPECT_TRUE(m.GetFloat(c.parameter, got)) << c.parameter;
        EXPECT_FLOAT_EQ(got, c.stored) << c.parameter;
        ASSERT_NE(m.FindGroup(c.group), nullptr) << c.group;
        EXPECT_FLOAT_EQ(m.FindGroup(c.group)->VolumeDb(), c.stored) << c.group;
    }
}

TEST(AudioMixerTest, AnUnknownParameterIsRefusedAndChangesNothing) {
    AudioMixer m;
    for (const char* name : {"MusicVolume", "sfxvolume", "", "Master"}) {
        EXPECT_FALSE(m.SetFloat(name, -40.0f)) << name;
        float untouched = 7.0f;
        EXPECT_FALSE(m.GetFloat(name, untouched)) << name;
        EXPECT_EQ(untouched, 7.0f);
    }
    for (const auto& g : m.Groups()) EXPECT_EQ(g->VolumeDb(), 0.0f) << g->Name();
}

TEST(AudioMixerTest, AGroupsGainIncludesTheMaster) {
    AudioMixer m;
    m.SetFloat("MasterVolume", -6.0206f);
    m.SetFloat("SFXVolume", -6.0206f);
    // 0.5 from the master times 0.5 from SFX; Music has only the master's 0.5.
    EXPECT_NEAR(m.FindGroup("SFX")->Gain(), 0.25f, 1e-4f);
    EXPECT_NEAR(m.FindGroup("Music")->Gain(), 0.5f, 1e-4f);
    m.SetFloat("MasterVolume", -80.0f);
    EXPECT_EQ(m.FindGroup("Planet")->Gain(), 0.0f);
    m.Reset();
    EXPECT_EQ(m.FindGroup("SFX")->Gain(), 1.0f);
}

TEST(AudioMixerTest, ANewRuntimeStartsWithTheMixerAtZeroDecibels) {
    Audio::Mixer().SetFloat("SFXVolume", -20.0f);
    Runtime rt;
    float dB = 1.0f;
    ASSERT_TRUE(Audio::Mixer().GetFloat("SFXVolume", dB));
    EXPECT_EQ(dB, 0.0f);
}
