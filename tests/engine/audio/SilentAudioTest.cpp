/*
 * Runs sources on the silent output, where no device reports a position and the frame time given
 * to Runtime::Step moves the clips on. The fixture holds a runtime and one source with a
 * one-second clip; a test changes the source, plays it, steps some frames and reads back its
 * state, its time or the gain and direction in Mix(). Changes made while a source plays are read
 * after a further frame, since that is when they are picked up. The mixer, the output and the time
 * scale are global, so tests set or restore the ones they depend on.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Tones.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/LogCapture.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

using namespace Engine;

namespace {
// A one-second clip on a source; frames of a quarter second (exact in binary).
class SilentAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        Audio::UseSilent();
        // The object in rt owns the component; this pointer is good until the object is destroyed.
        source = rt.CreateObject("Speaker")->AddComponent<AudioSource>();
        source->SetClip(AudioTest::Tone(1.0));
    }
    void Frames(int n, double dt = 0.25) {
        for (int i = 0; i < n; ++i) rt.Step(dt);
    }

    Runtime rt;
    AudioSource* source = nullptr;
};
}  // namespace

TEST_F(SilentAudioTest, PlayPositionsMoveWithTheRealFrameTimeTimesPitch) {
    struct Case {
        float pitch;
        float timeScale;
        int frames;
        double time;
    };
    // Position is frames x 0.25 x pitch, so pitch 2 gets to 0.5 in one frame. A time scale of 0
    // still gives 0.5 after two frames, because sound follows real time. Each case ends short of
    // one second, where the clip would stop.
    for (Case c : {Case{1.0f, 1.0f, 3, 0.75}, Case{2.0f, 1.0f, 1, 0.5}, Case{0.5f, 1.0f, 2, 0.25},
                   Case{1.0f, 0.0f, 2, 0.5}}) {
        Time::SetTimeScale(c.timeScale);
        source->SetPitch(c.pitch);
        source->Play();
        Frames(c.frames);
        EXPECT_DOUBLE_EQ(source->Time(), c.time) << "pitch " << c.pitch << ", time scale " << c.timeScale;
        EXPECT_TRUE(source->IsPlaying());
        source->Stop();
    }
    // The scale is static and would carry over into later tests.
    Time::SetTimeScale(1.0f);
}

TEST_F(SilentAudioTest, AClipThatDoesNotLoopStopsAtItsEnd) {
    source->Play();
    Frames(3);
    EXPECT_TRUE(source->IsPlaying());
    // The fourth quarter lands exactly on 1.0, and reaching the length already counts as the end.
    Frames(1);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FALSE(source->IsPaused());
    EXPECT_EQ(source->Time(), 0.0);
    // Another frame changes nothing; a new Play starts from the top.
    Frames(1);
    EXPECT_EQ(source->Time(), 0.0);
    source->Play();
    Frames(1);
    EXPECT_DOUBLE_EQ(source->Time(), 0.25);
}

TEST_F(SilentAudioTest, ALoopingClipWrapsAndKeepsPlaying) {
    source->SetLoop(true);
    source->Play();
    // Five quarters make 1.25 seconds, which wraps to 0.25.
    Frames(5);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_DOUBLE_EQ(source->Time(), 0.25);
    // Switching the loop off lets it run out at the next end.
    source->SetLoop(false);
    // 0.25 plus three quarters is exactly 1.0, the next end.
    Frames(3);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(SilentAudioTest, PauseHoldsThePositionUntilUnPause) {
    source->Play();
    Frames(1);
    source->Pause();
    // Four more quarters would have carried a running clip past its end, so a pause that leaked
    // time would show.
    Frames(4);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(source->IsPaused());
    EXPECT_DOUBLE_EQ(source->Time(), 0.25);
    source->UnPause();
    Frames(1);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_DOUBLE_EQ(source->Time(), 0.5);
}

TEST_F(SilentAudioTest, PlayStartsOverExceptFromAPositionSetWhileStopped) {
    source->Play();
    Frames(2);
    source->Play();  // playing: from the start
    // Had the second Play carried on from 0.5, this frame would give 0.75.
    Frames(1);
    EXPECT_DOUBLE_EQ(source->Time(), 0.25);
    source->Pause();
    source->Play();  // paused: from the start as well
    EXPECT_EQ(source->Time(), 0.0);
    source->Stop();
    // A position set after Stop is the one that Play keeps: 0.5 plus one frame gives 0.75.
    source->SetTime(0.5);
    EXPECT_DOUBLE_EQ(source->Time(), 0.5);
    source->Play();
    Frames(1);
    EXPECT_DOUBLE_EQ(source->Time(), 0.75);
}

TEST_F(SilentAudioTest, ANewClipOrSwitchingOffStopsTheSource) {
    source->Play();
    Frames(1);
    source->SetClip(AudioTest::Tone(2.0));
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->Time(), 0.0);

    source->Play();
    Frames(1);
    // Switching the object off stops the source for good: it does not pause, and the position is
    // lost.
    source->gameObject()->SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->Time(), 0.0);

    LogCapture log;
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "switched off"));
    source->gameObject()->SetActive(true);
    // The object is active again here, so it is the component's own flag that keeps Play from
    // starting.
    source->SetEnabled(false);
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(SilentAudioTest, WithoutAClipNothingPlays) {
    source->SetClip(nullptr);
    source->Play();
    Frames(1);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->Time(), 0.0);
}

TEST_F(SilentAudioTest, GainIsMasterTimesGroupTimesVolume) {
    auto& mixer = Audio::Mixer();
    source->SetVolume(0.5f);
    struct Case {
        const char* group;  // null: straight to the master
        const char* parameter;
        float linear;
        float gain;
    };
    // Each gain is the source volume of 0.5 times the group and the master: Music at 0.2 gives
    // 0.1. A parameter of another group leaves 0.5, and so does SFXVolume for a source without a
    // group.
    for (Case c : {Case{"SFX", "SFXVolume", 0.5f, 0.25f}, Case{"Music", "AmbientVolume", 0.2f, 0.1f},
                   Case{"Planet", "PlanetVolume", 0.0f, 0.0f}, Case{"Planet", "SFXVolume", 0.0f, 0.5f},
                   Case{nullptr, "MasterVolume", 0.5f, 0.25f}, Case{nullptr, "SFXVolume", 0.1f, 0.5f}}) {
        mixer.Reset();
        source->SetOutputAudioMixerGroup(c.group ? mixer.FindGroup(c.group) : nullptr);
        source->Play();
        ASSERT_TRUE(mixer.SetFloat(c.parameter, AudioTest::Db(c.linear)));
        Frames(1);  // a running source picks up the change in the next frame
        EXPECT_NEAR(source->Mix().gain, c.gain, 1e-4f) << (c.group ? c.group : "no group") << " with " << c.parameter;
        source->Stop();
    }
    mixer.Reset();
    // Three halves multiply to 0.125. No frame is stepped after Play, so Play itself must work out
    // the gain.
    mixer.SetFloat("MasterVolume", AudioTest::Db(0.5f));
    source->SetOutputAudioMixerGroup(mixer.FindGroup("SFX"));
    mixer.SetFloat("SFXVolume", AudioTest::Db(0.5f));
    source->Play();  // the gain is right from the first sample
    EXPECT_NEAR(source->Mix().gain, 0.125f, 1e-4f);
}

TEST_F(SilentAudioTest, ThreeDSoundsFallOffWithDistanceFromTheListenerAndComeFromItsSide) {
    auto* ear = rt.CreateObject("Camera")->AddComponent<AudioListener>();
    ear->transform().SetPosition({0.0f, 0.0f, -10.0f});  // looking along +z at the origin
    source->transform().SetPosition({0.0f, 0.0f, -6.0f});
    source->SetMinDistance(1.0f);
    source->SetLoop(true);
    source->Play();
    struct Case {
        float blend;
        float gain;
    };
    // The source is 4 units away with a minimum distance of 1, so the full 3D gain is 1/4. Blend
    // mixes it with the flat gain of 1: at 0.5 that is 0.5 x 1 + 0.5 x 0.25 = 0.625.
    for (Case c : {Case{0.0f, 1.0f}, Case{1.0f, 0.25f}, Case{0.5f, 0.625f}}) {
        source->SetSpatialBlend(c.blend);
        Frames(1);
        EXPECT_NEAR(source->Mix().gain, c.gain, 1e-5f) << "blend " << c.blend;
    }
    EXPECT_FLOAT_EQ(Audio::Listener().position.z, -10.0f);
    // Ahead of the listener: OpenAL's -z.
    source->SetSpatialBlend(1.0f);
    Frames(1);
    EXPECT_NEAR(source->Mix().direction.z, -1.0f, 1e-5f);
    // A camera's screen right is Forward x Up (-x here); a source there sounds from the right.
    source->transform().SetPosition({-4.0f, 0.0f, -10.0f});
    Frames(1);
    EXPECT_NEAR(source->Mix().direction.x, 1.0f, 1e-5f);
    EXPECT_NEAR(source->Mix().gain, 0.25f, 1e-5f);
    // Beyond the far distance the gain holds.
    source->SetMaxDistance(2.0f);
    Frames(1);
    EXPECT_NEAR(source->Mix().gain, 0.5f, 1e-5f);
    // Without a listener switched on, the pose stays where it was last set.
    ear->SetEnabled(false);
    ear->transform().SetPosition({100.0f, 0.0f, 0.0f});
    Frames(1);
    EXPECT_FLOAT_EQ(Audio::Listener().position.x, 0.0f);
}

TEST_F(SilentAudioTest, DataSetsClipGroupAndLimitsAndCopiesKeepThem) {
    // The volume of 3.0 is out of range on purpose; it is read back as 1.0 below.
    Json fields = {{"_clip", "Audio/ButtonClick"}, {"_output", "Planet"}, {"_volume", 3.0}, {"_pitch", 1.5},
                   {"_loop", true}, {"_spatialBlend", 1.0}};
    GameObject* o = rt.CreateObject("FromData");
    // The registry builds the component from its type name and fields before it belongs to an
    // object; AddComponent then attaches it and returns the base type, hence the cast.
    auto* s = static_cast<AudioSource*>(o->AddComponent(TypeRegistry::Instance().CreateAs<Component>("Engine.AudioSource", fields)));
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->Clip(), nullptr);
    EXPECT_EQ(s->Clip()->Name(), "ButtonClick");
    EXPECT_EQ(s->OutputAudioMixerGroup(), Audio::Mixer().FindGroup("Planet"));
    EXPECT_EQ(s->Volume(), 1.0f);
    EXPECT_EQ(s->Pitch(), 1.5f);
    EXPECT_TRUE(s->Loop());

    // Lists of clips in data (registered clips, hit clips) read the same way.
    auto list = Json::array({"Audio/Coin", nullptr, "Audio/Hit1"}).get<std::vector<AudioClipPtr>>();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->Name(), "Coin");
    EXPECT_EQ(list[1], nullptr);
    // Compares pointers: loading the same path again gives the same shared clip, not a second
    // copy.
    EXPECT_EQ(list[2], AudioClip::Load("Audio/Hit1"));

    // A clip made in code survives a deep copy as well.
    s->SetClip(AudioTest::Tone(0.5));
    GameObject* copy = rt.Instantiate(*o);
    auto* c = copy->GetComponent<AudioSource>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Clip(), s->Clip());
    EXPECT_EQ(c->OutputAudioMixerGroup(), Audio::Mixer().FindGroup("Planet"));
    EXPECT_EQ(c->SpatialBlend(), 1.0f);
    c->Play();
    Frames(1);
    EXPECT_TRUE(c->IsPlaying());
    // The copy shares the clip but has its own play state.
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(SilentAudioTest, SwitchedOffOrDestroyedSourcesHoldNoVoice) {
    source->Play();
    // The list holds the source once it plays, and switching off must take it out at once, without
    // waiting for a frame.
    ASSERT_EQ(Audio::Sources().size(), 1u);
    source->gameObject()->SetActive(false);  // back in a pool
    EXPECT_TRUE(Audio::Sources().empty());
    source->gameObject()->SetActive(true);
    source->Play();
    Frames(1);
    EXPECT_DOUBLE_EQ(source->Time(), 0.25);
    ASSERT_EQ(Audio::Sources().size(), 1u);
    // From here on the fixture's pointer is dangling and must not be used. The frame at the end
    // checks that updating copes with the source being gone.
    rt.DestroyImmediate(source->gameObject());
    EXPECT_TRUE(Audio::Sources().empty());
    Frames(1);
}

TEST_F(SilentAudioTest, WithoutADeviceTheWindowPathWarnsOnceAndStaysSilent) {
    LogCapture log;
    // The name matches no device, so opening fails and the silent output stays in place.
    EXPECT_FALSE(Audio::OpenDevice("orb-no-such-audio-device"));
    EXPECT_TRUE(Audio::Output().IsSilent());
    source->SetLoop(true);
    source->Play();
    // Six quarters are 1.5 seconds, so the looping clip stands at 0.5.
    Frames(6);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_DOUBLE_EQ(source->Time(), 0.5);
    // One warning for the failed opening, and none added by Play or by the six frames.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "No audio device"));
}
