// The keyed audio system: initialisation, the library, volumes, channels, stops and fades.
#include "AudioFixture.h"

#include "engine/core/LogCapture.h"
#include "engine/core/TypeReflection.h"
#include "engine/scene/Runtime.h"
#include "framework/AudioSystem/Core/AudioSystemModule.h"
#include "framework/AudioSystem/Extensions/AudioSystemSingletonAccess.h"

using namespace AudioTest;

namespace {
// Takes the keyed audio system through the life of a sound: a key is looked up in the library, a
// player comes from the pool, is perhaps filed in a channel, fades or ends, and goes back. The
// fixture's temporary clips, library and stored volumes may be changed before Build, and the first
// use of the system afterwards works from them. Time moves only by Frames, a quarter second each
// by default, so expected volumes and ends can be worked out by hand. Players are reused, so a
// pointer to one stays readable after release, and HandedOut() tells whether it is still in use.
class AudioSystemTest : public AudioFixture {};
}  // namespace

TEST_F(AudioSystemTest, VolumesAreStoredAsGivenAndAppliedInDecibels) {
    struct Case {
        float value;
        const char* parameter;
        float stored;
        float dB;
    };
    Build();
    // The level is 20 * log10(value), held between -80 and 20 dB: 0.5 gives -6.02, and 12 would
    // give 21.6 but stops at 20. Zero and negative values, which have no logarithm, give -80. Only
    // the level is limited; the number itself is stored as given, even -2.
    for (Case c : {Case{0.0f, "SFXVolume", 0.0f, -80.0f}, Case{0.5f, "AmbientVolume", 0.5f, -6.0206f},
                   Case{1.0f, "MasterVolume", 1.0f, 0.0f}, Case{12.0f, "PlanetVolume", 12.0f, 20.0f},
                   Case{10.0f, "SFXVolume", 10.0f, 20.0f}, Case{-2.0f, "AmbientVolume", -2.0f, -80.0f}}) {
        Creator().SetVolume(c.value, c.parameter);
        EXPECT_NEAR(Db(c.parameter), c.dB, 1e-3f) << c.value << " on " << c.parameter;
        EXPECT_FLOAT_EQ(Creator().GetVolume(c.parameter), c.stored) << c.parameter;
        // Written through at once: the file on disk holds it.
        Engine::Prefs::Reload();
        // The default -99 is none of the stored values, so a missing entry cannot pass for one.
        EXPECT_FLOAT_EQ(Engine::Prefs::GetFloat(c.parameter, -99.0f), c.stored) << c.parameter;
    }
    // The named setters use the four parameters.
    Creator().SetPlanetVolume(0.2f);
    EXPECT_NEAR(Db("PlanetVolume"), -13.979f, 1e-3f);
    EXPECT_FLOAT_EQ(Creator().PlanetVolume(), 0.2f);
    Creator().SetGlobalVolume(0.5f);
    Creator().SetSFXVolume(0.0f);
    Creator().SetAmbientVolume(0.75f);
    EXPECT_NEAR(Db("MasterVolume"), -6.0206f, 1e-3f);
    EXPECT_FLOAT_EQ(Db("SFXVolume"), -80.0f);
    EXPECT_NEAR(Db("AmbientVolume"), -2.4988f, 1e-3f);
    EXPECT_FLOAT_EQ(Creator().GlobalVolume(), 0.5f);
}

TEST_F(AudioSystemTest, StoredVolumesAreAppliedWhenTheSystemStarts) {
    // Must be stored before the first use of the system, which is when volumes are applied.
    Engine::Prefs::SetFloat("SFXVolume", 0.5f);
    Engine::Prefs::SetFloat("PlanetVolume", 0.0f);
    Build();
    EXPECT_FALSE(system->IsInitialized());
    // The first use initialises.
    EXPECT_FALSE(Creator().ChannelExists("SFX"));
    EXPECT_TRUE(system->IsInitialized());
    EXPECT_NEAR(Db("SFXVolume"), -6.0206f, 1e-3f);
    EXPECT_FLOAT_EQ(Db("PlanetVolume"), -80.0f);
    EXPECT_FLOAT_EQ(Db("MasterVolume"), 0.0f);
    EXPECT_FLOAT_EQ(Db("AmbientVolume"), 0.0f);
    // Every volume is stored, the missing ones as 1.
    EXPECT_FLOAT_EQ(Engine::Prefs::GetFloat("MasterVolume", -1.0f), 1.0f);
    EXPECT_FLOAT_EQ(Engine::Prefs::GetFloat("AmbientVolume", -1.0f), 1.0f);
}

TEST_F(AudioSystemTest, MissingMixerParametersAreReportedAndNoMixerChangesNothing) {
    Build();
    Engine::LogCapture log;
    Creator().SetVolume(0.5f, "VoiceVolume");
    Creator().SetVolume(0.5f, "Reverb");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Volume parameter VoiceVolume not found! You should expose this parameter in "
                                                      "AudioMixer, parameter name should be \"<AUDIO_MIXER_GROUP_NAME>Volume\"."));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Parameter Reverb not found in AudioMixer!"));
    // The mixer lacks the parameter, but the value is stored all the same.
    EXPECT_FLOAT_EQ(Creator().GetVolume("VoiceVolume"), 0.5f);

    Build(true, false);
    log.Clear();
    Creator().SetSFXVolume(0.0f);
    // Still at 0 dB; with a mixer, a volume of 0 would have made it -80.
    EXPECT_FLOAT_EQ(Db("SFXVolume"), 0.0f);
    EXPECT_FLOAT_EQ(Creator().SFXVolume(), 0.0f);
    // Sounds still play, on the group their player was authored with.
    auto* c = Creator().PlaySimpleSFX("Short");
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->Source()->IsPlaying());
    EXPECT_EQ(c->AudioMixerGroup(), Group("SFX"));
    EXPECT_EQ(log.Count(Engine::LogLevel::Error) + log.Count(Engine::LogLevel::Warning), 0);
}

TEST_F(AudioSystemTest, EmptyNoneAndUnknownKeysGiveNoSound) {
    Build(true);
    Engine::LogCapture log;
    EXPECT_EQ(Creator().PlaySimpleSFX(""), nullptr);
    EXPECT_EQ(Creator().PlaySimpleSFX("None"), nullptr);
    // Neither key is worth a log line, in contrast to the unknown one below.
    EXPECT_EQ(log.Lines().size(), 1u);  // "AudioSystem Init" of the first use
    EXPECT_EQ(Creator().Play("Nope"), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Probably outdated key Nope! No meta found!"));
    EXPECT_TRUE(Creator().InUse().empty());

    // With debug off the logger writes nothing, neither the missing key nor its own init line.
    Build(false);
    log.Clear();
    EXPECT_EQ(Creator().CreateSimpleAudio("Nope"), nullptr);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AudioSystemTest, DuplicateClipNamesAndKeysKeepTheFirstEntryAndInitialisationCompletes) {
    // Same file name in another folder, but 2 s long, so the length shows which clip was kept.
    TestSupport::WriteWav(assets.Root() / "Other" / "Short.wav", 2.0);
    assets.Config({"Audio/Short", "Other/Short", "Audio/Long"});
    assets.Library({TestSupport::Entry("Click", "Short", 0.9f), TestSupport::Entry("Click", "Long", 0.3f),
                    TestSupport::Entry("Long", "Long", 0.8f)});
    Build(true);
    Engine::LogCapture log;
    // Library() counts as a first use and initialises, so the capture has to exist before this
    // line.
    const auto& library = system->Library();
    EXPECT_TRUE(system->IsInitialized());
    // Entries holds one entry per key, Click and Long; Meta keeps all three lines of the file.
    EXPECT_EQ(library.Entries().size(), 2u);
    EXPECT_EQ(library.Meta().size(), 3u);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Audio clip Short is registered more than once"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Audio key Click is in the audio library more than once"));
    // Everything after the duplicates was done: the creator works and the logger reported the end.
    int init = log.IndexOf("AudioSystem Init");
    // Init is logged after the duplicates, which shows that they did not break it off.
    EXPECT_GT(init, log.IndexOf("Audio key Click"));
    auto* click = Creator().PlaySimpleSFX("Click");
    ASSERT_NE(click, nullptr);
    EXPECT_DOUBLE_EQ(click->Clip()->Length(), 0.5);  // Audio/Short, the first clip named Short
    EXPECT_FLOAT_EQ(click->CurrentVolume(), 0.9f);   // the first entry of the key
    ASSERT_NE(Creator().Play("Long"), nullptr);
}

TEST_F(AudioSystemTest, WithoutLibraryFileEveryRegisteredClipIsAKey) {
    assets.RemoveLibrary();
    Build();
    // The five registered clips, each a key under its own name.
    EXPECT_EQ(system->Library().Entries().size(), 5u);
    auto* c = Creator().Play("Loop");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->ClipName(), "Loop");
    EXPECT_FLOAT_EQ(c->CurrentVolume(), 1.0f);

    // A file that does not parse is reported and the clips are used the same way.
    TestSupport::WriteText(assets.Root() / "StreamingAssets" / "AudioSystem" / "AudioLibrary.json", "{\"_meta\": [");
    Engine::LogCapture log;
    Build();
    EXPECT_EQ(system->Library().Entries().size(), 5u);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "AudioLibrary.json could not be read"));
}

TEST_F(AudioSystemTest, APlayerIsPreparedFromItsEntryAndGoesBackToThePoolAtTheEnd) {
    // Volume 0.9, pitch 1 and a spread of 0.2, which puts the pitch anywhere from 0.8 to 1.2.
    assets.Library({TestSupport::Entry("Short", "Short", 0.9f, 1.0f, 0.2f)});
    Build();
    std::vector<std::string> called;
    Creator().AudioCalledByKey += [&](const std::string& key) { called.push_back(key); };
    auto* c = Creator().Play("Short");
    ASSERT_NE(c, nullptr);
    Engine::AudioSource* source = c->Source();
    EXPECT_EQ(c->Key(), "Short");
    EXPECT_FLOAT_EQ(source->Volume(), 0.9f);
    EXPECT_GE(source->Pitch(), 0.8f);
    EXPECT_LE(source->Pitch(), 1.2f);
    EXPECT_FALSE(source->Loop());
    EXPECT_TRUE(c->IsActive());
    EXPECT_EQ(c->Channel(), "");
    EXPECT_EQ(c->transform().Position(), glm::vec3(0.0f));
    EXPECT_EQ(called, std::vector<std::string>{"Short"});
    // Removes the random part: at pitch 0.8 the 0.5 s clip would last 0.625 s and outlive the
    // second frame.
    source->SetPitch(1.0f);
    int finished = 0, released = 0;
    c->OnAudioFinished += [&](AudioController*) { ++finished; };
    c->Released += [&](AudioController*) { ++released; };
    Frames(1);
    EXPECT_TRUE(c->HandedOut());
    Frames(1);  // 0.5 s: the clip's end
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(released, 1);
    EXPECT_FALSE(c->HandedOut());
    EXPECT_FALSE(c->IsActive());
    EXPECT_FALSE(c->gameObject()->ActiveSelf());
    EXPECT_EQ(source->Clip(), nullptr);
    EXPECT_TRUE(Creator().InUse().empty());
    EXPECT_EQ(Creator().GeneralPool()->CountInactive(), 1);
    // The next sound takes the same player.
    EXPECT_EQ(Creator().Play("Short"), c);
    // One player created in all: the second Play found it in the pool.
    EXPECT_EQ(Creator().GeneralPool()->CountCreated(), 1);
}

TEST_F(AudioSystemTest, ThePitchStretchesTheEndWatchAsItStretchesTheSound) {
    // A pitch of 0.5 stretches the 2 s clip to 4 s, which is 16 frames.
    assets.Library({TestSupport::Entry("Long", "Long", 1.0f, 0.5f)});
    Build();
    auto* c = Creator().Play("Long");
    ASSERT_NE(c, nullptr);
    Frames(15);  // 3.75 s of a 2 s clip at half speed: still sounding
    EXPECT_TRUE(c->HandedOut());
    EXPECT_TRUE(c->Source()->IsPlaying());
    Frames(1);
    EXPECT_FALSE(c->HandedOut());
}

TEST_F(AudioSystemTest, WithoutAutoReleaseThePlayerStaysAfterItsEnd) {
    Build();
    auto* c = Creator().Play("Short");
    // Set after Play but before a frame has passed, so it is in force when the clip ends at 0.5 s.
    c->SetAutoReleaseOnFinish(false);
    int finished = 0;
    c->OnAudioFinished += [&](AudioController*) { ++finished; };
    Frames(4);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(c->HandedOut());
    EXPECT_FALSE(c->Source()->IsPlaying());
    EXPECT_EQ(Creator().InUse().size(), 1u);
}

TEST_F(AudioSystemTest, ALoopingPlayerRaisesFinishedAtEveryPassAndIsNeverReleased) {
    Build();
    auto* c = Creator().Play("Loop");
    // Looping is switched on after Play, before the first pass ends; the 1 s clip then finishes a
    // pass every fourth frame.
    c->SetLoop(true);
    int finished = 0;
    c->OnAudioFinished += [&](AudioController*) { ++finished; };
    Frames(12);  // three passes of the 1 s clip
    EXPECT_EQ(finished, 3);
    EXPECT_TRUE(c->HandedOut());
    EXPECT_TRUE(c->Source()->IsPlaying());
    EXPECT_EQ(Creator().InUse(), std::vector<AudioController*>{c});
    c->StopAndRelease();
    // Two more seconds would be two more passes, so a watch left running would raise the count.
    Frames(8);
    EXPECT_EQ(finished, 3);
}

TEST_F(AudioSystemTest, APlayerThatGotNoClipIsReleasedWhenPlayed) {
    Build();
    // Unlike an unknown key, which gives no player, this one gives a player without a clip. It
    // counts as in use until it is played or released.
    auto* c = Creator().CreateSimpleAudio("Unregistered");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Clip(), nullptr);
    EXPECT_EQ(Creator().InUse().size(), 1u);
    int released = 0;
    c->Released += [&](AudioController*) { ++released; };
    c->Play();
    // Released inside Play itself; no frame has passed.
    EXPECT_EQ(released, 1);
    EXPECT_TRUE(Creator().InUse().empty());
    EXPECT_EQ(Creator().GeneralPool()->CountInactive(), 1);
    // Through a channel: filed, then gone again at once.
    auto* again = Creator().PlaySimpleSFX("Unregistered");
    EXPECT_FALSE(again->HandedOut());
    EXPECT_TRUE(Keys("SFX").empty());
    // A second release does not put it into the pool twice.
    again->StopAndRelease();
    EXPECT_EQ(Creator().GeneralPool()->CountInactive(), 1);
}

TEST_F(AudioSystemTest, TwoQuickPlaysOfOneSFXKeyFileOnlyTheFirstButBothPlayOnTheSFXGroup) {
    // Players authored without a group: only the channel puts them on one.
    TestSupport::WriteText(assets.Root() / "AudioSystem" / "AudioController.json",
                           R"({"name":"AudioController","components":[{"$type":"Engine.AudioSource"},)"
                           R"({"$type":"Game.AudioSystem.Core.AudioController"}]})");
    Build();
    std::vector<std::string> added;
    Creator().AudioWasAddedToChannel += [&](AudioController* c, const std::string& ch) { added.push_back(ch + ":" + c->Key()); };
    auto* first = Creator().PlaySimpleSFX("Short");
    // A channel holds one player per key. The second is refused a place, but still plays and is
    // still set to the channel's mixer group, or the SFX volume could not reach it.
    auto* second = Creator().PlaySimpleSFX("Short");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(Keys("SFX"), std::vector<std::string>{"Short"});
    EXPECT_EQ(Creator().GetChannel("SFX")->Find("Short"), first);
    EXPECT_EQ(first->Channel(), "SFX");
    EXPECT_EQ(second->Channel(), "");
    EXPECT_TRUE(second->Source()->IsPlaying());
    EXPECT_EQ(added, std::vector<std::string>{"SFX:Short"});
    // Switching the SFX off silences the unfiled one too.
    EXPECT_EQ(second->AudioMixerGroup(), Group("SFX"));
    Creator().SetSFXVolume(0.0f);
    Frames(1);
    // The floor of -80 dB is treated as a gain of exactly 0; by the formula it would be 0.0001.
    EXPECT_FLOAT_EQ(second->Source()->Mix().gain, 0.0f);
    // At 0.5 s both clips end, and the first frees its key in the channel.
    Frames(1);
    EXPECT_TRUE(Creator().GetChannel("SFX")->Empty());
    // Once the first is gone the key can be filed again.
    auto* third = Creator().PlaySimpleSFX("Short");
    EXPECT_EQ(Keys("SFX"), std::vector<std::string>{"Short"});
    EXPECT_EQ(third->Channel(), "SFX");
}

TEST_F(AudioSystemTest, APlayerMovesBetweenChannelsAndLeavesThemOnRelease) {
    Build(true);
    std::vector<std::string> events;
    Creator().AudioWasAddedToChannel += [&](AudioController*, const std::string& ch) { events.push_back("+" + ch); };
    Creator().AudioWasRemovedFromChannel += [&](AudioController*, const std::string& ch) { events.push_back("-" + ch); };
    auto* c = Creator().PlaySimpleSFX("Long");
    // Moving leaves the old channel before joining the new one; the event list at the end depends
    // on that order.
    c->SetChannel("Planet");
    EXPECT_EQ(c->Channel(), "Planet");
    EXPECT_EQ(c->AudioMixerGroup(), Group("Planet"));
    EXPECT_TRUE(Keys("SFX").empty());
    EXPECT_EQ(Keys("Planet"), std::vector<std::string>{"Long"});
    Engine::LogCapture log;
    // No mixer group has this name. The channel is opened and the player filed all the same; only
    // the volume control is lost.
    c->SetChannel("Voice");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning,
                             "MixerGroup Voice not found! You will not be able to controle volume of sounds over channel."));
    c->SetChannel("");
    EXPECT_EQ(c->Channel(), "");
    Creator().AddToChannel(c, "Music");
    // Releasing a player takes it out of its channel, which is the last "-Music".
    c->StopAndRelease();
    EXPECT_TRUE(Creator().GetChannel("Music")->Empty());
    EXPECT_EQ(events, (std::vector<std::string>{"+SFX", "-SFX", "+Planet", "-Planet", "+Voice", "-Voice", "+Music", "-Music"}));
}

TEST_F(AudioSystemTest, ASoftAmbientChangeFadesTheOldTrackOutAndTheNewOneInToItsLibraryVolume) {
    Build();
    auto* old = Creator().PlaySimpleAmbient("MusicA", false);
    ASSERT_NE(old, nullptr);
    EXPECT_TRUE(old->Loop());
    EXPECT_FLOAT_EQ(old->CurrentVolume(), 0.5f);  // a hard start: at once at its volume
    EXPECT_EQ(old->AudioMixerGroup(), Group("Music"));
    Frames(2);
    auto* next = Creator().PlaySimpleAmbient("MusicB", true);
    ASSERT_NE(next, nullptr);
    // The old track leaves the channel at once; the new one starts silent.
    EXPECT_EQ(Keys("Music"), std::vector<std::string>{"MusicB"});
    EXPECT_FLOAT_EQ(next->CurrentVolume(), 0.0f);
    std::vector<std::pair<float, float>> trace;
    for (int i = 0; i < 4; ++i) {
        Frames(1);
        // -1 marks a released player, whose own volume no longer belongs to the old track.
        trace.emplace_back(old->HandedOut() ? old->CurrentVolume() : -1.0f, next->CurrentVolume());
    }
    // One second along the straight curve: a quarter per frame; the old one is released when silent.
    std::vector<std::pair<float, float>> expected{{0.375f, 0.15f}, {0.25f, 0.3f}, {0.125f, 0.45f}, {-1.0f, 0.6f}};
    ASSERT_EQ(trace.size(), expected.size());
    for (size_t i = 0; i < trace.size(); ++i) {
        EXPECT_NEAR(trace[i].first, expected[i].first, 1e-5f) << "frame " << i;
        EXPECT_NEAR(trace[i].second, expected[i].second, 1e-5f) << "frame " << i;
    }
    EXPECT_FALSE(next->IsChangingVolume());
    EXPECT_TRUE(next->Source()->IsPlaying());
    EXPECT_EQ(Creator().InUse(), std::vector<AudioController*>{next});
}

TEST_F(AudioSystemTest, ASoftAmbientStartWithoutMusicOnlyFadesIn) {
    Build();
    auto* music = Creator().PlaySimpleAmbient("MusicB", true);
    EXPECT_FLOAT_EQ(music->CurrentVolume(), 0.0f);
    EXPECT_TRUE(music->IsChangingVolume());
    Frames(2);
    EXPECT_NEAR(music->ChangeVolumeProgress(), 0.5f, 1e-6f);
    EXPECT_NEAR(music->CurrentVolume(), 0.3f, 1e-6f);
    Frames(2);
    EXPECT_FLOAT_EQ(music->CurrentVolume(), 0.6f);
    // The default music is MusicB: going back to it replaces the music softly again.
    auto* back = Creator().BackToDefaultAmbient();
    EXPECT_EQ(back->Key(), "MusicB");
    EXPECT_NE(back, music);
    EXPECT_EQ(Keys("Music"), std::vector<std::string>{"MusicB"});
}

TEST_F(AudioSystemTest, AHardAmbientChangeReleasesTheOldTrackAtOnce) {
    Build();
    auto* old = Creator().PlaySimpleAmbient("MusicA", true);
    // The old track is still fading in here; a hard change does not wait for it or fade it out.
    auto* next = Creator().PlaySimpleAmbient("MusicB", false);
    EXPECT_FALSE(old->HandedOut());
    EXPECT_FLOAT_EQ(next->CurrentVolume(), 0.6f);
    EXPECT_EQ(Keys("Music"), std::vector<std::string>{"MusicB"});
}

TEST_F(AudioSystemTest, ChannelStopsReleaseTheirPlayersAndReportAMissingChannel) {
    Build(true);
    auto* a = Creator().PlaySimpleSFX("Long");
    auto* b = Creator().PlaySimpleSFX("Loop");
    // Same key as the first player, but in no channel, so the stop must pass it by.
    auto* plain = Creator().Play("Long");
    Creator().HardStopChannel("SFX");
    EXPECT_FALSE(a->HandedOut());
    EXPECT_FALSE(b->HandedOut());
    EXPECT_TRUE(plain->HandedOut());
    // Stopping empties a channel without removing it.
    EXPECT_TRUE(Creator().ChannelExists("SFX"));
    EXPECT_TRUE(Creator().GetChannel("SFX")->Empty());

    Engine::LogCapture log;
    Creator().HardStopChannel("Voice");
    Creator().SoftStopChannel("Voice");
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 2);
    EXPECT_TRUE(log.Contains("Channel Voice not found!"));
    EXPECT_EQ(Creator().GetChannel("Voice"), nullptr);

    auto* c = Creator().PlaySimpleSFX("Long");
    Creator().SoftStopChannel("SFX");
    // The channel lets go at once, while the player stays in use until its fade-out ends after 1
    // s.
    EXPECT_TRUE(Creator().GetChannel("SFX")->Empty());
    EXPECT_TRUE(c->HandedOut());
    Frames(4);
    EXPECT_FALSE(c->HandedOut());
}

TEST_F(AudioSystemTest, StoppingAllSoundsReachesEveryPlayerInUse) {
    Build();
    // One player in SFX, one in Music and one in no channel: the stop has to go by the players in
    // use, not by channels.
    std::vector<AudioController*> all{Creator().PlaySimpleSFX("Long"), Creator().PlaySimpleAmbient("MusicA", false),
                                      Creator().Play("Loop")};
    Creator().HardStopAllActiveAudio();
    for (auto* c : all) EXPECT_FALSE(c->HandedOut());
    EXPECT_TRUE(Creator().InUse().empty());

    all = {Creator().PlaySimpleSFX("Long"), Creator().PlaySimpleAmbient("MusicA", false), Creator().Play("Loop")};
    Creator().SoftStopAllActiveAudio();
    Frames(2);
    for (auto* c : all) {
        EXPECT_TRUE(c->HandedOut());
        EXPECT_TRUE(c->IsChangingVolume());
    }
    EXPECT_NEAR(all[1]->CurrentVolume(), 0.25f, 1e-6f);
    Frames(2);
    for (auto* c : all) EXPECT_FALSE(c->HandedOut());
}

TEST_F(AudioSystemTest, APausedPlayerHoldsItsEndWatchAndFadeAndPlayResumesIt) {
    Build();
    auto* c = Creator().Play("Long");
    // Rises to 0.8 over 1 s, from the very start of the fade.
    c->SoftRaiseVolume(1.0f, 0.0f, 0.8f, nullptr);
    Frames(2);
    c->Pause();
    EXPECT_TRUE(c->IsPaused());
    // 2 s, the clip's whole length: an end watch that ran on would release the player here.
    Frames(8);
    EXPECT_TRUE(c->HandedOut());
    EXPECT_DOUBLE_EQ(c->Source()->Time(), 0.5);
    EXPECT_NEAR(c->CurrentVolume(), 0.4f, 1e-6f);
    c->Play();  // resumes: neither the watch nor the fade starts over
    EXPECT_FALSE(c->IsPaused());
    EXPECT_TRUE(c->IsChangingVolume());
    Frames(2);
    EXPECT_NEAR(c->CurrentVolume(), 0.8f, 1e-6f);
    EXPECT_TRUE(c->HandedOut());
    // Two frames before the pause and six after it make eight, the clip's 2 s.
    Frames(4);  // 2 s of play in all
    EXPECT_FALSE(c->HandedOut());
}

TEST_F(AudioSystemTest, FadesFollowTheCurveAndASilentSourceFinishesItsFadeOutAtOnce) {
    Build();
    auto* c = Creator().Play("Long");
    int done = 0;
    c->SoftOmitVolume(1.0f, [&](AudioController*) { ++done; });
    Frames(1);
    EXPECT_NEAR(c->CurrentVolume(), 0.6f, 1e-6f);  // 0.8 x (1 - 0.25)
    Frames(3);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(c->CurrentVolume(), 0.0f);
    // The fade alone does not release the player, unlike a soft stop.
    EXPECT_TRUE(c->HandedOut());
    // Nothing is left to fade, so the callback runs inside the call; waiting for a frame would
    // leave done at 1.
    c->SoftOmitVolume(1.0f, [&](AudioController*) { ++done; });
    EXPECT_EQ(done, 2);
    EXPECT_FALSE(c->IsChangingVolume());
    // A raise started half-way sounds at half its target at once.
    c->SoftRaiseVolume(1.0f, 0.5f, 0.6f, nullptr);
    EXPECT_NEAR(c->CurrentVolume(), 0.3f, 1e-6f);
    // A Play stops a running change.
    c->Play();
    EXPECT_FALSE(c->IsChangingVolume());
    EXPECT_FLOAT_EQ(c->ChangeVolumeProgress(), 0.0f);
}

TEST_F(AudioSystemTest, ChangeDurationsComeFromTheConfig) {
    // With these settings a change lasts half the clip's length instead of a fixed time.
    assets.Config({"Audio/Short", "Audio/Long", "Audio/Loop", "Audio/MusicA", "Audio/MusicB"}, 1, 0.5f);
    Build();
    const auto& config = system->Config();
    auto clip = Engine::AudioClip::Load("Audio/MusicA");
    EXPECT_FLOAT_EQ(config.GetVolumeChangeDuration(clip.get()), 2.0f);  // half of 4 s
    // Without a clip there is no length to take a share of.
    EXPECT_FLOAT_EQ(config.GetVolumeChangeDuration(nullptr), 0.0f);
    auto* music = Creator().PlaySimpleAmbient("MusicA", true);
    Frames(4);
    // 1 s of 2 s: 0.5 * 0.5 = 0.25. With a one-second fade the track would be at 0.5 by now.
    EXPECT_NEAR(music->CurrentVolume(), 0.25f, 1e-6f);  // half-way through 2 s
    // A config left at its defaults uses the fixed duration and a straight curve.
    AudioSystemConfig plain;
    EXPECT_FLOAT_EQ(plain.GetVolumeChangeDuration(clip.get()), AudioSystemConfig::C_DEFAULT_VOLUME_CHANGE_DURATION);
    EXPECT_FLOAT_EQ(plain.VolumeCurve().Evaluate(0.3f), 0.3f);
}

TEST_F(AudioSystemTest, AKeptReferenceEndsWithItsUse) {
    Build();
    auto* c = Creator().Play("Short");
    AudioControllerRef ref(c);
    EXPECT_EQ(ref.Get(), c);
    c->StopAndRelease();
    EXPECT_EQ(ref.Get(), nullptr);
    // The pool hands the same player out again: the old reference stays empty.
    EXPECT_EQ(Creator().Play("Long"), c);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(AudioControllerRef(c).Get(), c);
}

TEST_F(AudioSystemTest, ModulesHearTheSystemsHooksAndAStoreIsAddedWhenNoneIsSet) {
    struct Recorder : AudioSystemModule {
        std::vector<std::string>* calls = nullptr;
        void OnAwake(AudioSystemBase&) override { calls->push_back("awake"); }
        void OnStart(AudioSystemBase&) override { calls->push_back("start"); }
        void OnEnableAction(AudioSystemBase&) override { calls->push_back("enable"); }
        void OnDisableAction(AudioSystemBase&) override { calls->push_back("disable"); }
        void OnInit(AudioSystemBase&) override { calls->push_back("init"); }
    };
    std::vector<std::string> calls;
    runtime = std::make_unique<Engine::Runtime>();
    auto* object = runtime->CreateObject("Audio");
    // Switched off so that nothing wakes before calls is set; Recorder writes through that pointer
    // in its first hook.
    object->SetActive(false);
    auto* recorder = object->AddComponent<Recorder>();
    recorder->calls = &calls;
    auto* base = object->AddComponent<AudioSystemBase>();
    base->AddModule(recorder);
    object->SetActive(true);
    // No save module was set, so the system added this one as it woke.
    EXPECT_NE(object->GetComponent<PrefstoreSave>(), nullptr);
    Frames(1);
    base->AudioCreator();
    // The second use must not initialise again: the list has one "init".
    base->AudioCreator();
    object->SetActive(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"awake", "enable", "start", "init", "disable"}));
    EXPECT_EQ(base->SaveModule(), object->GetComponent<PrefstoreSave>());
}

namespace {
// Uses the audio system from its own wake-up, before the audio system's object woke (the
// settings apply their volumes that way during the boot).
class EarlyCaller : public Engine::Component {
public:
    void Awake() override {
        auto* system = Game::AudioSystem::Extensions::AudioSystemSingletonAccess::Instance();
        if (!system) return;
        system->AudioCreator().SetSFXVolume(0.25f);
        played = system->AudioCreator().PlaySimpleSFX("Short");
    }
    AudioController* played = nullptr;
};
}  // namespace

// Registers the name by which the scene's $type finds the component.
ENGINE_TYPE(EarlyCaller, "AudioTest.EarlyCaller", Engine::Component);

TEST_F(AudioSystemTest, ASystemUsedBeforeItsObjectWakesWorksAndStaysTheOne) {
    runtime = std::make_unique<Engine::Runtime>();
    // Settings stands before AudioSystem so that its component wakes first, while the audio system
    // is still asleep. Turning the two round would leave the early use untested.
    nlohmann::json scene = {{"name", "Early"},
                            {"objects",
                             {{{"name", "Settings"}, {"components", {{{"$type", "AudioTest.EarlyCaller"}}}}},
                              {{"name", "AudioSystem"},
                               {"components",
                                {{{"$type", "Game.AudioSystem.Extensions.AudioSystemSingletonAccess"}},
                                 {{"$type", "Game.AudioSystem.Core.PrefstoreSave"}},
                                 {{"$type", "Game.AudioSystem.Core.AudioSystemBase"},
                                  {"_saveModule", {{"$ref", "AudioSystem"}}},
                                  {"_modules", {{{"$ref", "AudioSystem"}}}},
                                  {"_audioCreator", {{"_audioControllerPrefab", "AudioSystem/AudioController"}, {"_audioMixer", "Master"}}}}}}}}}};
    ASSERT_TRUE(runtime->LoadSceneNow(scene, "Early"));
    auto* early = runtime->FindObjectOfType<EarlyCaller>();
    auto* base = runtime->FindObjectOfType<AudioSystemBase>();
    ASSERT_TRUE(early && base);
    EXPECT_TRUE(base->IsInitialized());
    // 20 * log10(0.25) = -12.04: waking later did not reset the volume.
    EXPECT_NEAR(Db("SFXVolume"), -12.041f, 1e-3f);
    ASSERT_NE(early->played, nullptr);
    EXPECT_TRUE(early->played->Source()->IsPlaying());
    EXPECT_EQ(base->AudioCreator().GetChannel("SFX")->Find("Short"), early->played);
    // One save module, the authored one; the access point kept the same system.
    EXPECT_EQ(base->gameObject()->GetComponents<SaveModuleBase>().size(), 1u);
    EXPECT_EQ(Game::AudioSystem::Extensions::AudioSystemSingletonAccess::Instance(), base);
    // The 0.5 s clip ends on time, so the watch started before the wake-up survived it.
    Frames(2);
    EXPECT_FALSE(early->played->HandedOut());
}
