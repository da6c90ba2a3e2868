// The camera's planet volume in the scene's audio system and its mixer.
#include "CameraFixture.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/assets/Assets.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioMixer.h"
#include "engine/prefs/Prefs.h"
#include "framework/AudioSystem/Core/AudioSystemBase.h"
#include "support/TempDir.h"

using namespace CameraTest;

namespace {
// Adds an audio system wired to the global mixer, and a data directory of its own, so stored
// volumes do not mix with other preferences.
class CameraSound : public CameraFixture {
protected:
    void SetUp() override {
        if (const char* root = std::getenv("ORB_ASSETS")) Engine::Assets::SetRoot(root);
        Engine::Assets::ClearCache();
        // The directory is set before the base fixture and the audio system exist, so whatever
        // they read or store goes there.
        Engine::Prefs::SetDataDirectory(data.Path());
        CameraFixture::SetUp();
        audio = runtime.CreateObject("AudioSystem")->AddComponent<Game::AudioSystem::Core::AudioSystemBase>();
        audio->AudioCreator().SetMixer(&Engine::Audio::Mixer());
    }
    // 99 stays in place if the mixer does not write the value, and no expected level is near it.
    static float PlanetDb() {
        float dB = 99.0f;
        Engine::Audio::Mixer().GetFloat("PlanetVolume", dB);
        return dB;
    }

    TestSupport::TempDir data{"orb-camera-sound"};
    Game::AudioSystem::Core::AudioSystemBase* audio = nullptr;
};
}  // namespace

TEST_F(CameraSound, TheZoomAndThePlanetMultiplierSetThePlanetVolumeInDecibels) {
    struct Case {
        float zoom;
        float multiplier;
        float volume;
        float dB;
    };
    Boot();
    // The volume is (1 - 0.8 * zoom) * multiplier: zoom 0.5 gives 0.6, and 20 * log10(0.6) is
    // -4.437 dB. A volume of 0 has no logarithm and is held at -80 dB.
    for (Case c : {Case{1.0f, 1.0f, 0.2f, -13.979f}, Case{1.0f, 0.0f, 0.0f, -80.0f}, Case{0.0f, 1.0f, 1.0f, 0.0f},
                   Case{0.5f, 1.0f, 0.6f, -4.437f}}) {
        movement->SetCurrentZoom(c.zoom);
        movement->SetTargetZoom(c.zoom);
        sound->SetPlanetMultiplier(c.multiplier);
        Frame();
        EXPECT_NEAR(audio->AudioCreator().PlanetVolume(), c.volume, 1e-6f) << "zoom " << c.zoom << " x " << c.multiplier;
        EXPECT_NEAR(PlanetDb(), c.dB, 1e-3f) << "zoom " << c.zoom << " x " << c.multiplier;
        EXPECT_NEAR(Engine::Prefs::GetFloat("PlanetVolume", -1.0f), c.volume, 1e-6f);
    }
}

TEST_F(CameraSound, AZoomStepKeepsThePlanetVolumeInTheStoreUntilItsNextWrite) {
    // Reads the file on disk, so it shows what was really written and not what the store holds in
    // memory.
    auto fileText = [] {
        std::ifstream in(Engine::Prefs::FilePath());
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    Boot();
    movement->SetCurrentZoom(1.0f);
    movement->SetTargetZoom(1.0f);
    Frame();
    Engine::Prefs::Save();
    std::string before = fileText();
    movement->SetCurrentZoom(0.5f);
    movement->SetTargetZoom(0.5f);
    Frame();
    EXPECT_NEAR(PlanetDb(), -4.437f, 1e-3f);
    EXPECT_FLOAT_EQ(Engine::Prefs::GetFloat("PlanetVolume", -1.0f), 0.6f);
    // The new volume is in the mixer and in memory, but the zoom step has not touched the file.
    EXPECT_EQ(fileText(), before);
    Engine::Prefs::Save();  // as the periodic flush and the quit do
    Engine::Prefs::Reload();
    EXPECT_FLOAT_EQ(Engine::Prefs::GetFloat("PlanetVolume", -1.0f), 0.6f);
    // The other volumes are written at once.
    audio->AudioCreator().SetSFXVolume(0.0f);
    // There is no Save before this Reload, so the value can only have come from a write made by
    // the setter.
    Engine::Prefs::Reload();
    EXPECT_FLOAT_EQ(Engine::Prefs::GetFloat("SFXVolume", -1.0f), 0.0f);
}
