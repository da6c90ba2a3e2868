/*
 * Runs the keyed audio system without sound or a saved profile: SetUp silences the output, points
 * the preferences at a temporary directory and gives the random generator a fixed seed. Build then
 * writes a scene as JSON, with logger, access point and system on one object, loads it and
 * remembers the system. Creator() and Keys() go through that pointer, so they need a Build first,
 * and a second Build ends the life of everything in the first scene.
 */
#pragma once
// The keyed audio system over the test clips of support/AudioAssets.h, on a headless runtime
// with the silent output, built from a scene file the way the game scene authors it.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/LogOutput.h"
#include "engine/core/Random.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Runtime.h"
#include "framework/AudioSystem/Core/AudioController.h"
#include "framework/AudioSystem/Core/AudioCreator.h"
#include "framework/AudioSystem/Core/AudioSystemBase.h"
#include "support/AudioAssets.h"
#include "support/TempDir.h"

namespace AudioTest {

using namespace Game::AudioSystem::Core;

class AudioFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::LogOutput::SetConsole(false);
        Engine::Prefs::SetDataDirectory(data.Path());
        Engine::Audio::UseSilent();
        Engine::Random::Global().Seed(17);
    }
    void TearDown() override {
        runtime.reset();
        Engine::LogOutput::SetConsole(true);
    }

    // debug: the logger reports; mixer: the creator drives the game's mixer; more objects of
    // the scene file after the audio system's.
    AudioSystemBase* Build(bool debug = true, bool mixer = true, const nlohmann::json& more = nlohmann::json::array()) {
        // Destroys the old scene before the new runtime is built; plain assignment would have both
        // alive for a moment.
        runtime.reset();
        runtime = std::make_unique<Engine::Runtime>();
        nlohmann::json creator = {{"_audioControllerPrefab", "AudioSystem/AudioController"}, {"_defaultAmbientMusic", "MusicB"}};
        if (mixer) creator["_audioMixer"] = "Master";
        nlohmann::json scene = {
            {"name", "AudioTest"},
            {"objects",
             {{{"name", "AudioSystem"},
               {"components",
                {{{"$type", "Game.AudioSystem.Core.AudioSystemLogger"}, {"_debugMode", debug}},
                 {{"$type", "Game.AudioSystem.Extensions.AudioSystemSingletonAccess"}},
                 {{"$type", "Game.AudioSystem.Core.AudioSystemBase"},
                  {"_logger", {{"$ref", "AudioSystem"}}},
                  {"_modules", {{{"$ref", "AudioSystem"}}}},
                  {"_audioCreator", creator}}}}}}}};
        for (const auto& object : more) scene["objects"].push_back(object);
        // EXPECT, not ASSERT: gtest's fatal asserts return without a value, which this function
        // cannot do.
        EXPECT_TRUE(runtime->LoadSceneNow(scene, "AudioTest"));
        system = runtime->FindObjectOfType<AudioSystemBase>();
        EXPECT_NE(system, nullptr);
        return system;
    }

    AudioCreator& Creator() { return system->AudioCreator(); }
    // 0.25 has an exact binary form, so steps add up without rounding: two make exactly 0.5.
    void Frames(int n, double dt = 0.25) {
        for (int i = 0; i < n; ++i) runtime->Step(dt);
    }
    static float Db(const char* parameter) {
        // Outside the -80 to 20 the tests expect, so a read that sets nothing stands out.
        float dB = 99.0f;
        Engine::Audio::Mixer().GetFloat(parameter, dB);
        return dB;
    }
    static Engine::AudioMixerGroup* Group(const char* name) { return Engine::Audio::Mixer().FindGroup(name); }
    std::vector<std::string> Keys(const char* channel) {
        std::vector<std::string> keys;
        // A missing channel gives the same empty list as an empty one.
        if (const auto* c = Creator().GetChannel(channel))
            for (auto* controller : c->Controllers()) keys.push_back(controller->Key());
        return keys;
    }

    // Declared before the runtime, hence destroyed after it.
    TestSupport::AudioAssets assets;
    TestSupport::TempDir data{"orb-audio-data"};
    std::unique_ptr<Engine::Runtime> runtime;
    AudioSystemBase* system = nullptr;
};

}  // namespace AudioTest
