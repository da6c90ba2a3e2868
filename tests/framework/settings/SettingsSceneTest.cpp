// The settings in the shipped game scene, headless: the start-up replay, the settings button,
// the privacy link, the graphics switch on the planet's borders, stored switches at a start.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/assets/Assets.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/LogOutput.h"
#include "engine/io/DataDirectory.h"
#include "engine/l10n/Localization.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/UITestDriver.h"
#include "framework/AudioSystem/Core/AudioSystemBase.h"
#include "framework/AudioSystem/Extensions/AudioSystemSingletonAccess.h"
#include "framework/SaveSystem/SaveLoad/SaveLoad.h"
#include "framework/SaveSystem/SaveManager.h"
#include "framework/Settings/AudioSettings.h"
#include "framework/Settings/SettingsSystem.h"
#include "framework/UI/Settings/SettingsPanel.h"
#include "presentation/CameraSystem/CameraController.h"
#include "presentation/CameraSystem/CameraMovementComponent.h"
#include "presentation/Planet/SelectionBorderMaterialController.h"
#include "support/TempDir.h"
#include "support/TestOrchestrator.h"
#include "world/Planet/PlanetSystem.h"
#include "presentation/Planet/CountryBorderGroup.h"

using TQ::Settings::SettingsSystem;
using TQ::UI::SettingsItemPanel;

namespace {

// The keys of the scene's five rows; the stored name of each is the key with "_SETTING" added.
const char* const kSwitches[] = {"Sound", "UISound", "Music", "Planet", "Graphics"};

// SetUp prepares only the surroundings, and each test calls Start itself. That leaves room to
// write stored switches first, which the scene then reads as if an earlier session had left them.
class SettingsScene : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::LogOutput::SetConsole(false);
        previousRoot = Engine::Assets::Root();
        Engine::Assets::SetRoot(std::getenv("ORB_ASSETS") ? std::getenv("ORB_ASSETS") : ORB_SOURCE_ASSETS);
        // Assets cached under an earlier root must not be served for the new one.
        Engine::Assets::ClearCache();
        // A fresh temporary directory keeps switches stored by other runs out, which the
        // first-start test depends on.
        Engine::DataDirectory::Set(dir.Path());
        Engine::Localization::SetLocale("en");
    }
    void TearDown() override {
        // The driver was built on the runtime, so it is released before it.
        driver.reset();
        runtime.reset();
        Engine::Localization::Reset();
        Engine::Assets::SetRoot(previousRoot);
        Engine::LogOutput::SetConsole(true);
    }
    void Start() {
        runtime = std::make_unique<Engine::Runtime>();
        // The order matters: the build scenes are loaded first, then the orchestrator is created,
        // and only then is scene 1 entered. The two frames let the start-up replay finish before a
        // test looks at the result.
        ASSERT_TRUE(runtime->LoadBuildScenes());
        TestSupport::CreateOrchestrator(*runtime);
        ASSERT_TRUE(runtime->LoadSceneNow(1));
        driver = std::make_unique<Engine::UITestDriver>(*runtime);
        driver->PumpFrames(2);
        settings = runtime->FindObjectOfType<SettingsSystem>(true);
        ASSERT_NE(settings, nullptr);
    }
    SettingsItemPanel* Row(const std::string& key) const {
        for (auto* row : runtime->FindObjectsOfType<SettingsItemPanel>(true))
            if (row->Key() == key) return row;
        return nullptr;
    }
    // The default of -1 tells a switch that was never stored from one stored as off, which reads
    // 0.
    static int Stored(const std::string& key) { return Engine::Prefs::GetInt(key + "_SETTING", -1); }

    TestSupport::TempDir dir{"orb-settings-scene"};
    std::filesystem::path previousRoot;
    std::unique_ptr<Engine::Runtime> runtime;
    std::unique_ptr<Engine::UITestDriver> driver;
    SettingsSystem* settings = nullptr;
};

}  // namespace

TEST_F(SettingsScene, AFirstStartStoresEverySwitchThroughTheReplay) {
    Start();
    for (const char* key : kSwitches) {
        // Nothing was stored before Start, so a 1 here can only have been written during the start
        // itself.
        EXPECT_EQ(Stored(key), 1) << key;
        ASSERT_NE(Row(key), nullptr) << key;
        EXPECT_TRUE(Row(key)->Value()) << key;
    }
    // The layout: a group of three after its header, then the graphics switch alone.
    EXPECT_EQ(Row("Music")->Parent(), Row("Sound"));
    EXPECT_EQ(Row("Graphics")->Parent(), nullptr);
    EXPECT_TRUE(settings->GetValue("Music"));
    // A key without a stored value reads as off, so the true for "Music" above comes from the
    // store.
    EXPECT_FALSE(settings->GetValue("NeverStored"));
    // The planet multiplier was applied by the replay.
    ASSERT_NE(TQ::Settings::AudioSettings::Instance(), nullptr);
    EXPECT_EQ(TQ::Settings::AudioSettings::Instance()->PlanetVolumeMultiplier(), 1.0f);
}

TEST_F(SettingsScene, StoredSwitchesAreShownAtTheNextStart) {
    // Only two members are stored. UISound has no entry and comes up on, its default.
    Engine::Prefs::SetInt("Music_SETTING", 0);
    Engine::Prefs::SetInt("Planet_SETTING", 0);
    Start();
    EXPECT_FALSE(Row("Music")->Value());
    EXPECT_FALSE(Row("Planet")->Value());
    EXPECT_TRUE(Row("UISound")->Value());
    // The header is on only while all its members are.
    EXPECT_FALSE(Row("Sound")->Value());
    // The header had no stored value of its own. Its 0 follows from Music and Planet being off and
    // is written back during the start, so the stored header matches its members.
    EXPECT_EQ(Stored("Sound"), 0);
    EXPECT_EQ(Stored("Music"), 0);
    EXPECT_EQ(TQ::Settings::AudioSettings::Instance()->PlanetVolumeMultiplier(), 0.0f);
}

TEST_F(SettingsScene, TheSettingsButtonOpensThePanelAndThePrivacyLinkOpensOurNote) {
    Start();
    EXPECT_FALSE(driver->Active("UI/Content/SettingsPanel"));
    EXPECT_TRUE(driver->Click("UI/Content/SettingsButton"));
    EXPECT_TRUE(driver->Active("UI/Content/SettingsPanel"));
    // The list is empty before the click, so the single address found afterwards belongs to the
    // privacy link.
    EXPECT_TRUE(runtime->Platform().OpenedURLs().empty());
    EXPECT_TRUE(driver->Click("UI/Content/SettingsPanel/Window/Privacy"));
    ASSERT_EQ(runtime->Platform().OpenedURLs().size(), 1u);
    const std::string url = runtime->Platform().OpenedURLs()[0];
    // The path is normalised because the addresses are compared as text:
    // "x/assets/../docs/PRIVACY.md" has to become "x/docs/PRIVACY.md".
    auto note = std::filesystem::weakly_canonical(Engine::Assets::Root() / ".." / "docs" / "PRIVACY.md");
    EXPECT_EQ(url, "file://" + note.generic_string());
    EXPECT_TRUE(std::filesystem::exists(note));
    EXPECT_TRUE(driver->Click("UI/Content/SettingsPanel/Window/Close"));
    EXPECT_FALSE(driver->Active("UI/Content/SettingsPanel"));
}

TEST_F(SettingsScene, TheGraphicsSwitchSwapsTheBordersDefaultMaterial) {
    Start();
    auto* planet = runtime->FindObjectOfType<TQ::Gameplay::Planet::PlanetSystem>(true);
    ASSERT_NE(planet, nullptr);
    TQ::Gameplay::Planet::SelectionBorderMaterialController* borders = nullptr;
    ASSERT_TRUE(planet->TryGetEntityComponent(borders));
    // The start zoom is a far band: the border material's rimless form.
    EXPECT_TRUE(borders->Far());
    EXPECT_EQ(borders->DefaultMaterial()->Name(), planet->BorderMaterial->Name() + "Far");
    EXPECT_TRUE(borders->DefaultMaterial()->RimShader().empty());
    // The far form is a material of its own, so the controller is moved to the near band before
    // the default is compared with the planet's two border materials.
    borders->SetFar(false);  // a near band: the planet's own border materials
    EXPECT_EQ(borders->DefaultMaterial(), planet->BorderMaterial);
    ASSERT_FALSE(planet->CountryBorders.empty());
    // One country's renderer is watched as well, to show that the switch reaches borders already
    // built and not just the controller's default.
    auto* renderer = TQ::Gameplay::Planet::CountryBorderGroup::Of(planet->CountryBorders.front())->Renderers.front();

    // The panel has to be open before its rows can be clicked.
    ASSERT_TRUE(driver->Click("UI/Content/SettingsButton"));
    ASSERT_TRUE(driver->Click(Row("Graphics")->gameObject()));
    EXPECT_EQ(Stored("Graphics"), 0);
    EXPECT_EQ(borders->DefaultMaterial(), planet->SecondBorderMaterial);
    EXPECT_EQ(renderer->SharedMaterial(), planet->SecondBorderMaterial);

    ASSERT_TRUE(driver->Click(Row("Graphics")->gameObject()));
    EXPECT_EQ(Stored("Graphics"), 1);
    EXPECT_EQ(renderer->SharedMaterial(), planet->BorderMaterial);
}

TEST(SettingsSystemAlone, AStoredValueIsFalseWhenNothingWasStoredWhateverTheDefault) {
    TestSupport::TempDir dir("orb-settings-alone");
    Engine::DataDirectory::Set(dir.Path());
    Engine::Runtime runtime;
    auto* settings = runtime.CreateObject("SettingsSystem")->AddComponent<SettingsSystem>();
    // "Music" defaults to on, but nothing is stored before the settings system initialises.
    EXPECT_FALSE(settings->GetValue("Music"));
    // LoadSetting answers with the default it is given when nothing is stored. The second call
    // gets false after the first got true, so asking does not store the default.
    EXPECT_TRUE(SettingsSystem::LoadSetting("Music", true));
    EXPECT_FALSE(SettingsSystem::LoadSetting("Music", false));
    settings->Save({{"Music", true}, {"Planet", false}});
    EXPECT_TRUE(settings->GetValue("Music"));
    // The value can be read through Prefs right after Save, although no file exists yet.
    EXPECT_EQ(Engine::Prefs::GetInt("Planet_SETTING", -1), 0);
    // Saving leaves the writing of the store to its owner.
    EXPECT_FALSE(std::filesystem::exists(Engine::Prefs::FilePath()));
}

namespace {

float MixerDb(const char* parameter) {
    // Starts at 1 dB, a level that no test here expects.
    float dB = 1.0f;
    EXPECT_TRUE(Engine::Audio::Mixer().GetFloat(parameter, dB)) << parameter;
    return dB;
}

}  // namespace

TEST_F(SettingsScene, SoundSwitchesSetTheAudioSystemsVolumes) {
    Start();
    auto* audio = Game::AudioSystem::Extensions::AudioSystemSingletonAccess::Instance();
    ASSERT_NE(audio, nullptr);
    auto& creator = audio->AudioCreator();
    // The replay applied the stored switches: music at 0.75, not 1.
    EXPECT_FLOAT_EQ(creator.AmbientVolume(), 0.75f);
    EXPECT_FLOAT_EQ(creator.SFXVolume(), 1.0f);
    // The mixer works in decibels: 20 * log10(0.75) is about -2.5 dB.
    EXPECT_NEAR(MixerDb("AmbientVolume"), 20.0f * std::log10(0.75f), 1e-3f);

    ASSERT_TRUE(driver->Click("UI/Content/SettingsButton"));
    ASSERT_TRUE(driver->Click(Row("Music")->gameObject()));
    EXPECT_EQ(Stored("Music"), 0);
    EXPECT_FLOAT_EQ(creator.AmbientVolume(), 0.0f);
    // Zero has no logarithm, so a silent channel is expected at the floor of -80 dB.
    EXPECT_FLOAT_EQ(MixerDb("AmbientVolume"), -80.0f);
    ASSERT_TRUE(driver->Click(Row("Music")->gameObject()));
    // Switching back on restores 0.75, the level of music that is on, not full volume.
    EXPECT_FLOAT_EQ(creator.AmbientVolume(), 0.75f);

    ASSERT_TRUE(driver->Click(Row("UISound")->gameObject()));
    EXPECT_FLOAT_EQ(creator.SFXVolume(), 0.0f);
    EXPECT_FLOAT_EQ(MixerDb("SFXVolume"), -80.0f);

    // The header switches its members, each applied by its own key.
    ASSERT_TRUE(driver->Click(Row("Sound")->gameObject()));
    EXPECT_FLOAT_EQ(creator.SFXVolume(), 1.0f);
    ASSERT_TRUE(driver->Click(Row("Sound")->gameObject()));
    EXPECT_FLOAT_EQ(creator.SFXVolume(), 0.0f);
    EXPECT_FLOAT_EQ(creator.AmbientVolume(), 0.0f);
    EXPECT_EQ(TQ::Settings::AudioSettings::Instance()->PlanetVolumeMultiplier(), 0.0f);
}

TEST_F(SettingsScene, OtherSwitchNamesChangeNoVolume) {
    Engine::Prefs::SetInt("Music_SETTING", 0);
    Start();
    auto& creator = Game::AudioSystem::Extensions::AudioSystemSingletonAccess::Instance()->AudioCreator();
    // Inside this test the name means the audio settings and hides the fixture's settings system.
    auto* settings = TQ::Settings::AudioSettings::Instance();
    // The levels after the start are the baseline; ambient is 0 because Music was stored as off.
    const float sfx = creator.SFXVolume(), ambient = creator.AmbientVolume(), planet = creator.PlanetVolume();
    EXPECT_FLOAT_EQ(ambient, 0.0f);
    // Stored as off: a switch under another name must not pass for one of the three.
    Engine::Prefs::SetInt("Graphics_SETTING", 0);
    // "Sound" is a header without a volume of its own, and the lower-case "music" shows that keys
    // are matched by exact case.
    for (const char* key : {"Graphics", "Sound", "music", "NoSuchSwitch"}) settings->ValueChanged(key);
    EXPECT_EQ(creator.SFXVolume(), sfx);
    EXPECT_EQ(creator.AmbientVolume(), ambient);
    EXPECT_EQ(creator.PlanetVolume(), planet);
    EXPECT_EQ(settings->PlanetVolumeMultiplier(), 1.0f);
}

TEST_F(SettingsScene, ThePlanetSwitchReachesThePlanetVolumeThroughTheCamera) {
    Start();
    auto* rig = runtime->FindObjectOfType<TQ::Gameplay::CameraSystem::CameraController>(true);
    ASSERT_NE(rig, nullptr);
    TQ::Gameplay::CameraSystem::CameraMovementComponent* movement = nullptr;
    ASSERT_TRUE(rig->TryGetEntityComponent(movement));
    auto zoomOut = [&] {
        // Current and target zoom are set to the same value so the camera has nowhere left to
        // travel, and the two frames let it pass the volume on.
        movement->SetCurrentZoom(1.0f);
        movement->SetTargetZoom(1.0f);
        driver->PumpFrames(2);
    };
    zoomOut();
    auto& creator = Game::AudioSystem::Extensions::AudioSystemSingletonAccess::Instance()->AudioCreator();
    EXPECT_NEAR(creator.PlanetVolume(), 0.2f, 1e-6f);
    // 20 * log10(0.2) is about -13.979 dB.
    EXPECT_NEAR(MixerDb("PlanetVolume"), -13.979f, 1e-3f);
    ASSERT_TRUE(driver->Click("UI/Content/SettingsButton"));
    ASSERT_TRUE(driver->Click(Row("Planet")->gameObject()));
    // The switch changes only the multiplier; the planet volume follows when the camera updates,
    // so the same zoom is applied again. The multiplier is now 0, which gives volume 0 and the -80
    // dB floor.
    zoomOut();
    EXPECT_EQ(creator.PlanetVolume(), 0.0f);
    EXPECT_FLOAT_EQ(MixerDb("PlanetVolume"), -80.0f);
}
