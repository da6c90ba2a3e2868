// Layered music, the global access point and the scene components that play keyed sounds.
#include "AudioFixture.h"

#include <set>

#include "engine/core/LogCapture.h"
#include "engine/ui/Button.h"
#include "framework/AudioSystem/Components/AudioPlayer.h"
#include "framework/AudioSystem/Components/SFXPlayer.h"
#include "framework/AudioSystem/Extensions/AudioSystemSingletonAccess.h"
#include "framework/AudioSystem/Extensions/LayaredAmbientSoundExtension.h"

using namespace AudioTest;
using Game::AudioSystem::Extensions::AudioSystemSingletonAccess;
using Game::AudioSystem::Extensions::LayaredAmbientSoundExtension;
using Game::AudioSystem::Test::AudioPlayer;
using Game::AudioSystem::Test::MonoAudioCaller;

namespace {
// Tests music made of several layers, the global access point to the audio system, and the
// components that play a key from a scene object. After Build the tests play through Creator() and
// step time with Frames, a quarter second each, so a one-second fade takes four. Components are
// made by FromData, which fills a switched-off object and only then switches it on, so that their
// wake-up sees the data. Channel contents, log lines and HandedOut() tell what happened to a
// sound.
class AudioExtensionsTest : public AudioFixture {
protected:
    // A switched-off object with the component; set it up, then SetActive(true).
    template <class T>
    T* Inactive(const char* name, bool withButton = false) {
        auto* object = runtime->CreateObject(name);
        object->SetActive(false);
        if (withButton) object->AddComponent<Engine::Button>();
        return object->AddComponent<T>();
    }
    template <class T>
    T* FromData(const char* name, const nlohmann::json& fields, bool withButton = false) {
        // The fields are read before the object wakes; a key that plays on enabling would
        // otherwise come too late.
        T* t = Inactive<T>(name, withButton);
        Engine::TypeRegistry::Instance().ReadFields(*t, fields);
        t->gameObject()->SetActive(true);
        return t;
    }
};
}  // namespace

TEST_F(AudioExtensionsTest, LayersStartTogetherAfterTheOldMusicStoppedOnce) {
    Build();
    std::vector<std::string> events;
    Creator().AudioWasAddedToChannel += [&](AudioController* c, const std::string&) { events.push_back("+" + c->Key()); };
    Creator().AudioWasRemovedFromChannel += [&](AudioController* c, const std::string&) { events.push_back("-" + c->Key()); };
    AudioControllerRef old = Creator().PlaySimpleAmbient("Loop", false);
    // Drops the "+Loop" of the first music, leaving only what the layered start does.
    events.clear();
    // An unknown key is skipped without a gap, so results need not line up with the keys asked
    // for: three keys give two layers here.
    auto layers = LayaredAmbientSoundExtension::StartLayaredAmbient(Creator(), {"Nope", "MusicA", "MusicB"}, false);
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(layers[0]->Key(), "MusicA");
    EXPECT_EQ(layers[1]->Key(), "MusicB");
    EXPECT_FALSE(old);
    // A single "-Loop" ahead of both additions shows that the old music is stopped once; clearing
    // the channel for each layer would throw MusicA out again when MusicB starts.
    EXPECT_EQ(events, (std::vector<std::string>{"-Loop", "+MusicA", "+MusicB"}));
    for (auto* layer : layers) {
        EXPECT_TRUE(layer->Loop());
        EXPECT_TRUE(layer->Source()->IsPlaying());
        EXPECT_EQ(layer->Channel(), "Music");
    }
    // With no playable key the running music is left alone.
    EXPECT_TRUE(LayaredAmbientSoundExtension::StartLayaredAmbient(Creator(), {"Nope"}, false).empty());
    EXPECT_EQ(Keys("Music"), (std::vector<std::string>{"MusicA", "MusicB"}));
    LayaredAmbientSoundExtension::HardStopAmbient(Creator());
    EXPECT_TRUE(Creator().GetChannel("Music")->Empty());
}

TEST_F(AudioExtensionsTest, AnAddedLayerJoinsTheFirstLayerAtItsPositionAndFade) {
    Build();
    // On an empty channel: from the start, with a whole fade-in.
    auto* alone = LayaredAmbientSoundExtension::AddLayerToAmbient(Creator(), "MusicA");
    ASSERT_NE(alone, nullptr);
    EXPECT_FLOAT_EQ(alone->NormalizedProgress(), 0.0f);
    EXPECT_FLOAT_EQ(alone->CurrentVolume(), 0.0f);
    Frames(4);
    EXPECT_FLOAT_EQ(alone->CurrentVolume(), 0.5f);
    LayaredAmbientSoundExtension::HardStopAmbient(Creator());

    auto first = LayaredAmbientSoundExtension::StartLayaredAmbient(Creator(), {"MusicA"}, true);
    ASSERT_EQ(first.size(), 1u);
    Frames(2);  // 0.5 s into the 4 s track, half-way through its fade
    auto* layer = LayaredAmbientSoundExtension::AddLayerToAmbient(Creator(), "MusicB");
    ASSERT_NE(layer, nullptr);
    EXPECT_FLOAT_EQ(layer->NormalizedProgress(), first[0]->NormalizedProgress());
    // 0.5 s / 4 s = 0.125; the new layer is moved there instead of starting at 0.
    EXPECT_FLOAT_EQ(layer->NormalizedProgress(), 0.125f);
    EXPECT_NEAR(layer->CurrentVolume(), 0.3f, 1e-6f);  // half of 0.6
    Frames(1);
    // Still in step after another frame, both at 0.75 s.
    EXPECT_DOUBLE_EQ(layer->Source()->Time(), first[0]->Source()->Time());
    Frames(1);
    // One second after the first layer began, both fades are complete: the late layer ran only the
    // remaining half.
    EXPECT_FLOAT_EQ(layer->CurrentVolume(), 0.6f);
    EXPECT_FLOAT_EQ(first[0]->CurrentVolume(), 0.5f);
    EXPECT_EQ(LayaredAmbientSoundExtension::AddLayerToAmbient(Creator(), "Nope"), nullptr);

    LayaredAmbientSoundExtension::RemoveLayerFromAmbient(Creator(), layer);
    // Null is accepted and changes nothing.
    LayaredAmbientSoundExtension::RemoveLayerFromAmbient(Creator(), nullptr);
    EXPECT_EQ(Keys("Music"), std::vector<std::string>{"MusicA"});
    // Out of the channel at once, yet in use until its fade-out ends, four frames on.
    EXPECT_TRUE(layer->HandedOut());
    Frames(4);
    EXPECT_FALSE(layer->HandedOut());
    LayaredAmbientSoundExtension::SoftStopAmbient(Creator());
    Frames(4);
    EXPECT_FALSE(first[0]->HandedOut());
}

TEST_F(AudioExtensionsTest, TheAccessPointKeepsTheSceneSystemUntilItGoes) {
    Build();
    EXPECT_EQ(AudioSystemSingletonAccess::Instance(), system);
    // A system without the module is found in the scene and kept.
    runtime = std::make_unique<Engine::Runtime>();
    auto* bare = runtime->CreateObject("Bare")->AddComponent<AudioSystemBase>();
    EXPECT_EQ(AudioSystemSingletonAccess::Instance(), bare);
    auto* later = runtime->CreateObject("Later")->AddComponent<AudioSystemBase>();
    // A newer system does not displace the kept one while that one lives.
    EXPECT_EQ(AudioSystemSingletonAccess::Instance(), bare);
    runtime->DestroyImmediate(bare->gameObject());
    EXPECT_EQ(AudioSystemSingletonAccess::Instance(), later);
    runtime.reset();
    runtime = std::make_unique<Engine::Runtime>();
    // The new runtime has no audio system, so a pointer kept from the old one would show here.
    EXPECT_EQ(AudioSystemSingletonAccess::Instance(), nullptr);
}

TEST_F(AudioExtensionsTest, AButtonPlayerPlaysItsKeyAsSFXOrAsTheMusic) {
    Build();
    auto* click = FromData<AudioPlayer>("Click", {{"_key", "Short"}, {"button", true}}, true);
    click->GetComponent<Engine::Button>()->Press();
    ASSERT_NE(click->Controller(), nullptr);
    EXPECT_EQ(click->Controller()->Key(), "Short");
    EXPECT_EQ(click->Controller()->Channel(), "SFX");
    EXPECT_TRUE(click->Controller()->Source()->IsPlaying());
    Frames(2);
    EXPECT_EQ(click->Controller(), nullptr);  // released at its end

    // The key may be a plain string, as above, or an object with a Key field.
    auto* music = FromData<AudioPlayer>("Music", {{"_key", {{"Key", "MusicA"}}}, {"music", true}, {"button", true}}, true);
    music->GetComponent<Engine::Button>()->Press();
    ASSERT_NE(music->Controller(), nullptr);
    EXPECT_EQ(Keys("Music"), std::vector<std::string>{"MusicA"});
    EXPECT_FLOAT_EQ(music->Controller()->CurrentVolume(), 0.0f);  // a soft change
    music->StopMusic();
    EXPECT_TRUE(Creator().GetChannel("Music")->Empty());
    music->BacktoDefaultMusic();
    EXPECT_EQ(music->Controller()->Key(), "MusicB");

    // Without the button flag a click does nothing; the key plays when the object is switched on.
    auto* onEnable = FromData<AudioPlayer>("OnEnable", {{"_key", "Short"}, {"onEnableKey", "Long"}}, true);
    ASSERT_NE(onEnable->Controller(), nullptr);
    EXPECT_EQ(onEnable->Controller()->Key(), "Long");
    auto* kept = onEnable->Controller();
    onEnable->GetComponent<Engine::Button>()->Press();
    // The same player as before: the press started nothing.
    EXPECT_EQ(onEnable->Controller(), kept);
    onEnable->StopSound();
    Frames(4);
    EXPECT_FALSE(kept->HandedOut());
}

TEST_F(AudioExtensionsTest, PhrasesFollowTheVoiceChanceAndLegacyClipsOnlyWarn) {
    Build();
    auto* never = FromData<AudioPlayer>("Never", {{"voicechance", 0.0f}, {"voicephrases", {"Short", "Long"}}});
    // No frame passes, so a sound started in any of the 50 tries would still be in use.
    for (int i = 0; i < 50; ++i) never->PlayPhrase();
    EXPECT_TRUE(Creator().InUse().empty());

    // Every phrase can come up, whatever the old-style clip list holds.
    auto* always = FromData<AudioPlayer>("Always", {{"voicechance", 1.0f}, {"voicephrases", {"Short", "Long", "Loop"}},
                                                   {"phrases", {"Audio/Short"}}});
    std::set<std::string> heard;
    // If the three phrases come up evenly, missing a given one in 60 tries has a chance of
    // (2/3)^60, about 3 in 100 billion.
    for (int i = 0; i < 60; ++i) {
        always->PlayPhrase();
        if (always->Controller()) heard.insert(always->Controller()->Key());
        Creator().HardStopAllActiveAudio();
    }
    EXPECT_EQ(heard, (std::set<std::string>{"Long", "Loop", "Short"}));
    // Indexes start at 0, so 1 is "Long".
    always->PlayPhrase(1);
    EXPECT_EQ(always->Controller()->Key(), "Long");

    Engine::LogCapture log;
    always->PlayPhrase(7);
    always->PlayVoice();
    always->PlayClip(Engine::AudioClip::Load("Audio/Long"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "ACHTUNG! ACHTUNG! LEGACY SOUND: Always Short"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "ACHTUNG! ACHTUNG! LEGACY SOUND: Always Long"));
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
    // Only the phrase of PlayPhrase(1) is in use; the bad index, the voice and the raw clip
    // started no player.
    EXPECT_EQ(Creator().InUse().size(), 1u);
}

TEST_F(AudioExtensionsTest, TheMonoCallerAndTheSFXPlayerPlayTheirKey) {
    Build(true, true,
          {{{"name", "SFXButton"},
            {"components", {{{"$type", "SFXPlayer"}, {"_sfxKey", "Short"}, {"_audioSystemBase", {{"$ref", "AudioSystem"}}}}}}}});
    // Type 0 files the sound under SFX; type 1, used below, under Music.
    auto* sfx = FromData<MonoAudioCaller>("Sfx", {{"_key", "Long"}, {"_audioType", 0}});
    sfx->Play();
    ASSERT_NE(sfx->Controller(), nullptr);
    EXPECT_EQ(sfx->Controller()->Channel(), "SFX");
    auto* played = sfx->Controller();
    sfx->Stop();
    Frames(4);
    EXPECT_FALSE(played->HandedOut());
    sfx->Stop();  // nothing left to stop

    auto* ambient = FromData<MonoAudioCaller>("Ambient", {{"_key", "MusicA"}, {"_audioType", 1}});
    ambient->Play();
    EXPECT_EQ(Keys("Music"), std::vector<std::string>{"MusicA"});
    ambient->Stop();
    // The music leaves its channel without waiting for a frame.
    EXPECT_TRUE(Creator().GetChannel("Music")->Empty());

    runtime->FindObjectOfType<SFXPlayer>()->PlaySFX();
    EXPECT_EQ(Keys("SFX"), std::vector<std::string>{"Short"});
}
