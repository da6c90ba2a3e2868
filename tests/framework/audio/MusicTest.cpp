// Music playlists, sound containers and emitters on plain sources, headless.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/LogCapture.h"
#include "engine/core/LogOutput.h"
#include "engine/core/Random.h"
#include "engine/scene/Runtime.h"
#include "engine/time/Time.h"
#include "framework/Audio/MusicManager.h"
#include "framework/Audio/SoundContainer.h"
#include "framework/Audio/SoundEmitter.h"

using namespace TQ::Gameplay::Audio;
using Shuffle = MusicManager::ShuffleTypes;

namespace {

// The clip is mono at 8000 samples a second, so its length follows from the sample count: 1.0 s
// gives 8000 samples, each with the value 100. The tests depend on these lengths to know at which
// frame a song ends.
Engine::AudioClipPtr Clip(const std::string& name, double seconds) {
    return Engine::AudioClip::FromSamples(name, std::vector<std::int16_t>(static_cast<size_t>(seconds * 8000), 100), 1, 8000);
}

// Each test drives its own runtime by hand with fixed frame lengths, and a listener on the manager
// writes the name of every started song into the shared list, which is then compared with the
// expected order. The fixed random seed makes the random choices the same in each run.
class MusicTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::LogOutput::SetConsole(false);
        Engine::Audio::UseSilent();
        Engine::Random::Global().Seed(5);
    }
    // The time scale is global and outlives the runtime. One test sets it to zero, and without
    // this reset the tests after it in the same process would run with a stopped clock.
    void TearDown() override {
        Engine::Time::SetTimeScale(1.0f);
        Engine::LogOutput::SetConsole(true);
    }

    // Songs are named by their index, so an expected order such as Song2, Song0 reads directly as
    // indexes. Every song has the volume 0.8, from which the volume test works out its numbers.
    static MusicManager::Playlist List(Shuffle type, int songs, double seconds = 10.0, const std::string& name = "List") {
        MusicManager::Playlist list;
        list.name = name;
        list.shuffleType = type;
        for (int i = 0; i < songs; ++i)
            list.songs.push_back({Clip("Song" + std::to_string(i), seconds), "Song" + std::to_string(i), "", 0.8f});
        return list;
    }
    // A manager on its own object with a source; it wakes at once.
    MusicManager* Manager(std::vector<MusicManager::Playlist> lists, bool autoPlay = true) {
        auto* object = rt.CreateObject("Music");
        // The object stays inactive until the playlists, the auto play flag and the listener are
        // set. The manager wakes on activation and must find them by then, and the listener must
        // be there before the first song starts.
        object->SetActive(false);
        object->AddComponent<Engine::AudioSource>();
        auto* m = object->AddComponent<MusicManager>();
        m->SetPlaylists(std::move(lists));
        m->SetAutoPlay(autoPlay);
        m->onSongChanged += [this](MusicManager*, const MusicManager::Song& s) { songs.push_back(s.name); };
        object->SetActive(true);
        return m;
    }
    void Frames(int n, double dt = 0.25) {
        for (int i = 0; i < n; ++i) rt.Step(dt);
    }

    Engine::Runtime rt;
    std::vector<std::string> songs;
};

}  // namespace

// The first choice already moves on from index 0, so Direct over three songs opens with Song1 and
// wraps 1, 2, 0, 1, while Reverse steps back from 0 to 2. Repeat stays on Song0, and Random with a
// single song has nothing else to choose.
TEST_F(MusicTest, TheShuffleTypesChooseTheNextSong) {
    struct Case {
        Shuffle type;
        int songs;
        std::vector<std::string> order;
    };
    for (const Case& c : {Case{Shuffle::Direct, 3, {"Song1", "Song2", "Song0", "Song1"}},
                          Case{Shuffle::Reverse, 3, {"Song2", "Song1", "Song0", "Song2"}},
                          Case{Shuffle::Repeat, 3, {"Song0", "Song0", "Song0"}},
                          Case{Shuffle::Random, 1, {"Song0", "Song0", "Song0"}}}) {
        Engine::Runtime fresh;  // a fresh manager each time
        songs.clear();
        auto* object = fresh.CreateObject("Music");
        object->SetActive(false);
        object->AddComponent<Engine::AudioSource>();
        auto* m = object->AddComponent<MusicManager>();
        m->SetPlaylists({List(c.type, c.songs)});
        m->onSongChanged += [this](MusicManager*, const MusicManager::Song& s) { songs.push_back(s.name); };
        object->SetActive(true);
        fresh.Step(0.25);  // the start plays the first choice
        // The count begins at 1 because the frame above has already played entry 0 of the order.
        // Play is static, so it reaches the manager of this pass; the runtime of the pass before
        // has gone out of scope.
        for (size_t i = 1; i < c.order.size(); ++i) MusicManager::Play();
        EXPECT_EQ(songs, c.order) << "shuffle type " << static_cast<int>(c.type);
    }
}

TEST_F(MusicTest, ARandomPlaylistOfTwoAlternatesAndRepeatReplaysTheSongJustPlayed) {
    auto* m = Manager({List(Shuffle::Random, 2), List(Shuffle::Repeat, 3, 10.0, "Again")});
    Frames(1);
    // One song from the first frame and seven from these calls make the eight checked below. With
    // two songs, never choosing the current one means strict alternation, whatever the random
    // numbers are.
    for (int i = 0; i < 7; ++i) MusicManager::Play();
    ASSERT_EQ(songs.size(), 8u);
    for (size_t i = 1; i < songs.size(); ++i) EXPECT_NE(songs[i], songs[i - 1]) << i;
    EXPECT_EQ(m->Source()->Clip()->Name(), songs.back());

    songs.clear();
    // Changing the playlist starts a song at once, which is why Song0 heads the expected list.
    // Play(2) then picks Song2 by index, and the plain Play repeats Song2 rather than going back
    // to the song the list began with.
    MusicManager::SetPlaylist("Again");
    EXPECT_EQ(MusicManager::CurrentPlaylist()->name, "Again");
    MusicManager::Play(2);
    MusicManager::Play();
    EXPECT_EQ(songs, (std::vector<std::string>{"Song0", "Song2", "Song2"}));
    MusicManager::Play("Song1");
    EXPECT_EQ(MusicManager::CurrentSong()->name, "Song1");
}

TEST_F(MusicTest, ASongEndsInItsLast16MillisecondsOrWhenAFrameStepsOverThem) {
    // The first frame starts the song at 0 s, so the frame count is one more than the steps the
    // song has advanced. At 0.33 s the fourth frame finds it at 3 x 0.33 = 0.99 s, with 0.01 s
    // left; at 0.25 s the fourth frame is only at 0.75 s and the fifth ends it.
    struct Case {
        double dt;
        int framesOfFirstSong;  // frames before the one that starts the next song
    };
    // 0.99 s lies in the last 16 ms; frames of 0.25 s jump from 0.75 s past the end.
    for (Case c : {Case{0.33, 3}, Case{0.25, 4}}) {
        Engine::Runtime fresh;
        songs.clear();
        auto* object = fresh.CreateObject("Music");
        object->SetActive(false);
        object->AddComponent<Engine::AudioSource>();
        auto* m = object->AddComponent<MusicManager>();
        m->SetPlaylists({List(Shuffle::Direct, 3, 1.0)});
        m->onSongChanged += [this](MusicManager*, const MusicManager::Song& s) { songs.push_back(s.name); };
        object->SetActive(true);
        for (int i = 0; i < c.framesOfFirstSong; ++i) fresh.Step(c.dt);
        EXPECT_EQ(songs, std::vector<std::string>{"Song1"}) << c.dt;
        fresh.Step(c.dt);
        EXPECT_EQ(songs, (std::vector<std::string>{"Song1", "Song2"})) << c.dt;
    }
}

TEST_F(MusicTest, ChangeVolumeFollowsSoftlyOnRealTimeThenSnaps) {
    auto* m = Manager({List(Shuffle::Direct, 2)});
    Engine::AudioSource* source = m->Source();
    // Two seconds of frames let the volume settle on the song's 0.8 before the change, and stay
    // well inside the 10 s song, so no song change disturbs the trace.
    for (int i = 0; i < 120; ++i) rt.Step(1.0 / 60.0);
    EXPECT_FLOAT_EQ(source->Volume(), 0.8f);  // the song's volume
    // The multiplier scales the song's own volume, so the target is 0.8 x 0.5 = 0.4.
    MusicManager::ChangeVolume(0.5f);
    Engine::Time::SetTimeScale(0.0f);  // the follow does not depend on the game's time scale
    std::vector<float> trace;
    // The loop stops on exactly 0.4, which the follow reaches only by its final snap. The limit of
    // 80 frames ends the loop if that snap never comes.
    for (int i = 0; i < 80 && source->Volume() != 0.4f; ++i) {
        rt.Step(1.0 / 60.0);
        trace.push_back(source->Volume());
    }
    ASSERT_GE(trace.size(), 2u);
    // A fifteenth of what is left, each frame.
    EXPECT_NEAR(trace[0], 0.8f - 0.4f / 15.0f, 1e-5f);
    // The distance left shrinks by 14/15 a frame: 0.4 becomes 0.3733 and then 0.3484, so the
    // second frame gives about 0.7484.
    EXPECT_NEAR(trace[1], 0.4f + 0.4f * (14.0f / 15.0f) * (14.0f / 15.0f), 1e-5f);
    for (size_t i = 1; i < trace.size(); ++i) EXPECT_LT(trace[i], trace[i - 1]);
    EXPECT_EQ(trace.back(), 0.4f);
    // The snap comes on the frame after the distance has fallen to 0.01 or less. After 53 frames
    // 0.4 x (14/15)^53 is about 0.0103, after 54 about 0.0096, so frame 55 sets the target itself.
    EXPECT_LE(trace[trace.size() - 2] - 0.4f, 0.01f);
    EXPECT_GT(trace[trace.size() - 3] - 0.4f, 0.01f);
    EXPECT_EQ(trace.size(), 55u);
    MusicManager::ResetVolume();
    EXPECT_FLOAT_EQ(m->VolumeMultiplier(), 1.0f);
}

TEST_F(MusicTest, BadPlaylistsAndIndexesChangeNothing) {
    Engine::LogCapture log;
    // A single playlist without songs is enough to stop the whole manager from initialising, even
    // though the first playlist is good. It then holds no source, although its object carries one,
    // and the static calls do nothing.
    auto* empty = Manager({List(Shuffle::Direct, 2), List(Shuffle::Direct, 0)});
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Playlists array is empty or playlist's songs array is empty!"));
    EXPECT_FALSE(empty->Initialized());
    Frames(1);
    MusicManager::Play();
    MusicManager::SetPlaylist(0);
    EXPECT_TRUE(songs.empty());
    EXPECT_EQ(empty->Source(), nullptr);
    EXPECT_FALSE(empty->GetComponent<Engine::AudioSource>()->IsPlaying());
    EXPECT_EQ(MusicManager::CurrentSong(), nullptr);

    // The first manager is destroyed at once so that the next one is alone when it wakes and is
    // not taken for a later copy.
    rt.DestroyImmediate(empty->gameObject());
    auto* m = Manager({List(Shuffle::Direct, 2)}, false);
    Frames(1);
    EXPECT_TRUE(m->Initialized());
    EXPECT_FALSE(MusicManager::Playing());
    // The error of the first manager was captured too, so it is cleared before the count below.
    log.Clear();
    // Valid song indexes are 0 and 1 and the only playlist index is 0, so both calls are one past
    // the end. Each logs one error and starts nothing.
    MusicManager::Play(2);
    MusicManager::SetPlaylist(1);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains("Index is out of the range!"));
    EXPECT_FALSE(MusicManager::Playing());
    MusicManager::Play("Nobody");
    EXPECT_FALSE(MusicManager::Playing());
}

TEST_F(MusicTest, OneManagerLivesAcrossScenesAndALaterCopyRemovesItself) {
    auto* m = Manager({List(Shuffle::Direct, 2)});
    Frames(1);
    // The copy removes itself by the next frame, so this pointer must not be used after that.
    auto* copy = Manager({List(Shuffle::Direct, 2)});
    EXPECT_EQ(MusicManager::Instance(), m);
    Frames(1);
    EXPECT_EQ(rt.FindObjectsOfType<MusicManager>().size(), 1u);
    (void)copy;
    // The new scene has no objects, so a manager found after the load can only be the one carried
    // over from before.
    ASSERT_TRUE(rt.LoadSceneNow(nlohmann::json{{"name", "Other"}, {"objects", nlohmann::json::array()}}, "Other"));
    Frames(1);
    EXPECT_EQ(MusicManager::Instance(), m);
    EXPECT_TRUE(m->Source()->IsPlaying());
    // Pause holds the song; the second call resumes it.
    MusicManager::Pause();
    EXPECT_TRUE(m->Source()->IsPaused());
    Frames(8);
    // Both managers report to the same list, so a single entry shows that neither the copy nor the
    // paused frames started another song.
    EXPECT_EQ(songs.size(), 1u);
    MusicManager::Pause();
    EXPECT_TRUE(m->Source()->IsPlaying());
}

namespace {
// The speaker and its container share one source, and the tests read the outcome from that source:
// its position, pitch, volume and clip.
class SoundContainerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Audio::UseSilent();
        Engine::Random::Global().Seed(9);
        source = rt.CreateObject("Speaker")->AddComponent<Engine::AudioSource>();
        container = source->gameObject()->AddComponent<SoundContainer>();
        container->SetSource(source);
        // Two sounds share priority 10 to cover the equal case, one has no clips, and "slow" alone
        // has a delay, of 2 s.
        container->SetSounds({Sound("low", 5, {a}), Sound("mid", 10, {b}), Sound("midToo", 10, {a}), Sound("high", 20, {b}),
                              Sound("silent", 50, {}), Sound("slow", 0, {a, b}, 2.0f)});
    }
    static SoundContainer::Sound Sound(std::string id, int priority, std::vector<Engine::AudioClipPtr> clips, float delay = 0.0f) {
        SoundContainer::Sound s;
        s.id = std::move(id);
        s.priority = priority;
        s.clips = std::move(clips);
        s.delay = delay;
        s.pitch = 1.0f;
        s.pitchRange = 0.1f;
        s.volume = 0.7f;
        return s;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.Step(0.25);
    }

    Engine::Runtime rt;
    // Clips of 3 s outlast the 2 s delay, so a sound is still running when its cool-down ends and
    // the position shows whether it began again.
    Engine::AudioClipPtr a = Clip("A", 3.0), b = Clip("B", 3.0);
    Engine::AudioSource* source = nullptr;
    SoundContainer* container = nullptr;
};
}  // namespace

TEST_F(SoundContainerTest, APlayingSoundBlocksOnlyLowerPriorities) {
    struct Case {
        const char* id;
        bool plays;
        int lastPriority;
    };
    for (Case c : {Case{"low", false, 10}, Case{"midToo", true, 10}, Case{"high", true, 20}}) {
        container->PlaySound("mid");
        // One frame moves the position to 0.25 s. Without it the position would be 0 whether or
        // not the second sound had started.
        Frames(1);
        container->PlaySound(c.id);
        // A sound that starts begins its clip again.
        EXPECT_EQ(source->Time() == 0.0, c.plays) << c.id;
        // A refused sound leaves the last priority alone: "low" with 5 against 10 keeps it at 10,
        // while "high" raises it to 20.
        EXPECT_EQ(container->LastPriority(), c.lastPriority) << c.id;
        container->StopSound();
    }
    // Once nothing plays, any priority may start.
    container->PlaySound("high");
    container->StopSound();
    container->PlaySound("low");
    EXPECT_TRUE(container->IsPlaying());
    EXPECT_EQ(container->LastPriority(), 5);
}

TEST_F(SoundContainerTest, ASoundInItsCoolDownPlaysOnceAndUnknownOrEmptySoundsNever) {
    container->PlaySound("slow", 1.0f);
    Frames(4);  // 1 s later
    container->PlaySound("slow", 1.0f);
    // The sound has the same priority as itself, which would let it start again, so only the
    // cool-down can hold it back here.
    EXPECT_DOUBLE_EQ(source->Time(), 1.0);  // not started again
    Frames(4);  // 2 s after the start the cool-down is over
    container->PlaySound("slow", 1.0f);
    EXPECT_EQ(source->Time(), 0.0);

    // The running sound is stopped first, otherwise it would make the last check true by itself.
    container->StopSound();
    container->PlaySound("nobody");
    container->PlaySound("silent");
    EXPECT_FALSE(container->IsPlaying());
}

TEST_F(SoundContainerTest, PitchAndVolumeComeFromTheSoundOrTheCaller) {
    std::set<float> pitches;
    for (int i = 0; i < 20; ++i) {
        container->PlaySound("mid");
        // The default pitch is drawn from 1.0 plus or minus the range of 0.1. More than 10
        // different values in 20 plays show that it is drawn anew for each play.
        EXPECT_GE(source->Pitch(), 0.9f);
        EXPECT_LE(source->Pitch(), 1.1f);
        EXPECT_FLOAT_EQ(source->Volume(), 0.7f);
        pitches.insert(source->Pitch());
    }
    EXPECT_GT(pitches.size(), 10u);
    // A pitch from the caller is used exactly, without the random spread, and the volume still
    // comes from the sound until a third argument replaces it.
    container->PlaySound("mid", 1.5f);
    EXPECT_FLOAT_EQ(source->Pitch(), 1.5f);
    EXPECT_FLOAT_EQ(source->Volume(), 0.7f);
    container->PlaySound("mid", 0.5f, 0.3f);
    EXPECT_FLOAT_EQ(source->Pitch(), 0.5f);
    EXPECT_FLOAT_EQ(source->Volume(), 0.3f);
    EXPECT_EQ(source->Clip(), b);
}

TEST(SoundEmitterTest, AnEmitterPlaysARandomClipAtARandomPitchOfItsRange) {
    Engine::Audio::UseSilent();
    Engine::Random::Global().Seed(3);
    Engine::Runtime rt;
    auto a = Clip("A", 1.0), b = Clip("B", 1.0);
    auto* object = rt.CreateObject("Emitter");
    // The emitter plays on activation, so its clips, pitch range and source must all be set while
    // the object is inactive.
    object->SetActive(false);
    auto* source = object->AddComponent<Engine::AudioSource>();
    auto* emitter = object->AddComponent<SoundEmitter>();
    // A clip made in code is written as a token this process resolves, so data can name it.
    nlohmann::json clips = {a, b};
    Engine::TypeRegistry::Instance().ReadFields(*emitter, {{"pitchRange", {0.8f, 1.2f}}, {"clips", clips}, {"autoPlay", true}});
    emitter->SetSource(source);
    object->SetActive(true);
    EXPECT_TRUE(source->IsPlaying());
    std::set<std::string> heard;
    // Thirty plays with a fixed seed give both clips the chance to be chosen, and the set ignores
    // how often each was heard.
    for (int i = 0; i < 30; ++i) {
        emitter->Play();
        EXPECT_GE(source->Pitch(), 0.8f);
        EXPECT_LE(source->Pitch(), 1.2f);
        heard.insert(source->Clip()->Name());
    }
    EXPECT_EQ(heard, (std::set<std::string>{"A", "B"}));
}
