// The main road of play in the shipped game scene, headless: approve a country, drag
// from its capital's orbling to a neighbouring enemy region through the real input path
// (pointer events at the screen points of the two regions' middles, through the orbit
// camera), let the battle run to the conquest, then start again on the same save.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "engine/assets/Assets.h"
#include "engine/core/LogOutput.h"
#include "engine/io/DataDirectory.h"
#include "engine/l10n/Localization.h"
#include "engine/scene/WeakRef.h"
#include "engine/render/Camera.h"
#include "engine/physics/Physics.h"
#include "engine/input/Input.h"
#include "framework/InputSystem/InputSystem.h"
#include "presentation/Planet/CountryBorderGroup.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITestDriver.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/SaveSystem/SaveLoad/SaveLoad.h"
#include "framework/SaveSystem/SaveManager.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "framework/Audio/MusicManager.h"
#include "framework/AudioSystem/Core/AudioSystemBase.h"
#include "framework/AudioSystem/Extensions/AudioSystemSingletonAccess.h"
#include "gameplay/Controllers/Battle/BattleHandler.h"
#include "gameplay/Controllers/Battle/BattleSound.h"
#include "gameplay/Controllers/FunnelHandler.h"
#include "gameplay/Controllers/OrblingDragCollector.h"
#include "gameplay/Controllers/PlayerCountryHandler.h"
#include "gameplay/Controllers/GlobalEventStatistics.h"
#include "gameplay/Controllers/IdleSubmodeController.h"
#include "presentation/CameraSystem/CameraAnimationComponent.h"
#include "presentation/CameraSystem/CameraController.h"
#include "presentation/CameraSystem/CameraMovementComponent.h"
#include "presentation/CameraSystem/CameraParameters.h"
#include "presentation/Planet/BorderMaterialController.h"
#include "presentation/Planet/CountryBorderPainter.h"
#include "presentation/CameraSystem/CameraViewComponent.h"
#include "presentation/Cutscenes/CutsceneSystem.h"
#include "presentation/Cutscenes/FightCutscene.h"
#include "engine/anim/Animator.h"
#include "screens/Battle/BattlePopUpView.h"
#include "screens/Battle/DoubleProgressBar.h"
#include "screens/CountrySelection/SelectCountryPanel.h"
#include "screens/CountrySelection/SelectCountryPanelElement.h"
#include "screens/ScreenshotMode/ScreenshotMode.h"
#include "screens/HUD/MainPanel.h"
#include "framework/GameStateSystem/GameStateHandler.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Label.h"
#include "world/Countries/CountryExceptor.h"
#include "world/Countries/RegionBattleMark.h"
#include "world/Countries/RegionTroops.h"
#include "world/Countries/RegionTypes.h"
#include "world/Planet/CountryHandler.h"
#include "world/Planet/PlanetSystem.h"
#include "gameplay/Controllers/Survey/SurveySystem.h"
#include "world/Units/UnitLoader.h"
#include "support/TempDir.h"
#include "support/TestOrchestrator.h"
#include "support/TutorialsDone.h"

using namespace TQ::Gameplay;
using namespace TQ::Gameplay::Controllers;

namespace {

class Road : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::LogOutput::SetConsole(false);
        previousRoot = Engine::Assets::Root();
        Engine::Assets::SetRoot(std::getenv("ORB_ASSETS") ? std::getenv("ORB_ASSETS") : "assets");
        Engine::DataDirectory::Set(dir);
        Engine::Localization::SetLocale("en");
    }
    void TearDown() override {
        runtime.reset();
        Engine::Localization::Reset();
        Engine::Assets::SetRoot(previousRoot);
        Engine::Assets::ClearCache();
        Engine::LogOutput::SetConsole(true);
    }
    void Start() {
        runtime.reset();
        Engine::Assets::ClearCache();
        runtime = std::make_unique<Engine::Runtime>();
        ASSERT_TRUE(runtime->LoadBuildScenes());
        ASSERT_TRUE(TestSupport::StoreTutorialsDone());
        TestSupport::CreateOrchestrator(*runtime);
        ASSERT_TRUE(runtime->LoadScene(1));
        runtime->Step(1.0 / 60.0);
        systems = runtime->FindObjectOfType<SystemHandler>();
        ASSERT_NE(systems, nullptr);
        player = SystemHandlerExtension::GetEntitySystemComponent<PlayerCountryHandler>(*systems);
        countries = TQ::Gameplay::Planet::CountryHandler::From(systems);
        auto* rig = systems->GetSystemOfType<TQ::Gameplay::CameraSystem::CameraController>();
        ASSERT_TRUE(player && countries && rig && rig->Camera());
        camera = rig->Camera();
        this->rig = rig;
        ASSERT_TRUE(rig->TryGetEntityComponent(animation) && rig->TryGetEntityComponent(movement) && rig->TryGetEntityComponent(view));
        planet = systems->GetSystemOfType<TQ::Gameplay::Planet::PlanetSystem>();
        ASSERT_NE(planet, nullptr);
        // The camera settles on its start view first.
        for (int i = 0; i < 180; ++i) runtime->Step(1.0 / 60.0);
    }
    // The region's middle in the world: middles are in the space of the region's border object.
    glm::vec3 World(const IRegion& region) const {
        for (auto* border : planet->CountryBorders)
            if (border->Key() == region.Key()) return border->Object()->transform().TransformPoint(region.MiddlePosition());
        return region.MiddlePosition();
    }
    glm::vec2 Screen(const IRegion& region) const {
        glm::vec3 p = camera->WorldToScreenPoint(World(region));
        return glm::vec2(p.x, p.y);
    }
    // What a kill at this moment would leave: a copy of the data folder as it is on disk
    // now. A Start on it (Start never runs the old runtime's quit lifecycle) is the next
    // start after the kill.
    std::filesystem::path FilesAKillLeaves() {
        killed.push_back(std::make_unique<TestSupport::TempDir>("orb-road-killed"));
        const auto& copy = killed.back()->Path();
        std::filesystem::copy(Engine::DataDirectory::Get(), copy, std::filesystem::copy_options::recursive);
        return copy;
    }
    // Runs frames until the camera's flights and zooms have ended.
    void Settle(int most = 900) {
        for (int i = 0; i < most && animation->IsFlying(); ++i) runtime->Step(1.0 / 60.0);
        for (int i = 0; i < 30; ++i) runtime->Step(1.0 / 60.0);
    }
    // Distance of the region's middle from the screen centre, in screen widths.
    float FromCentre(const IRegion& region) const {
        return glm::distance(Screen(region), camera->PixelSize() * 0.5f) / camera->PixelSize().x;
    }
    // A playable country whose capital faces the camera most.
    std::shared_ptr<ICountry> FacingCountry() const {
        std::shared_ptr<ICountry> home;
        float best = -2;
        for (const auto& c : countries->Countries()) {
            if (c->Regions().size() < 2 || countries->Exceptor().IsBlacklisted(*c) || !OnScreen(*c->Capital())) continue;
            if (Facing(*c->Capital()) > best) best = Facing(*c->Capital()), home = c;
        }
        return home;
    }
    // A press at the region's middle lands on the region (a middle can lie outside its region).
    bool PressHits(const IRegion& region) const {
        auto hit = Engine::Physics::SphereCast(camera->ScreenPointToRay(Screen(region)), 0.1f, 100.0f, rig->LayerMask());
        auto* border = hit && hit->gameObject() ? hit->gameObject()->GetComponent<TQ::Gameplay::Planet::CountryBorderGroup>() : nullptr;
        return border && border->REGION_KEY == region.Key();
    }
    // The foreign region on screen nearest to the region.
    std::shared_ptr<IRegion> ForeignNeighbour(const ICountry& home, const IRegion& region, float within = 0.6f) const {
        std::shared_ptr<IRegion> near;
        for (const auto& other : countries->Countries()) {
            if (other.get() == &home || countries->Exceptor().IsBlacklisted(*other)) continue;
            for (const auto& r : other->Regions()) {
                float d = glm::distance(World(*r), World(region));
                if (d < within && OnScreen(*r) && PressHits(*r)) within = d, near = r;
            }
        }
        return near;
    }
    TQ::UI::SelectCountryPanel* GetGrid() const {
        auto* o = runtime->Find("UI/Content/SelectCountryPanel", true);
        return o ? o->GetComponent<TQ::UI::SelectCountryPanel>() : nullptr;
    }
    float Facing(const IRegion& region) const {
        return glm::dot(glm::normalize(World(region)), glm::normalize(camera->transform().Position()));
    }
    bool OnScreen(const IRegion& region) const {
        glm::vec3 p = camera->WorldToScreenPoint(World(region));
        glm::vec2 size = camera->PixelSize();
        return p.z > 0 && p.x > 20 && p.y > 20 && p.x < size.x - 20 && p.y < size.y - 20 && Facing(region) > 0.85f;
    }

    TestSupport::TempDir temp{"orb-road"};
    const std::filesystem::path dir = temp.Path();
    std::vector<std::unique_ptr<TestSupport::TempDir>> killed;
    std::filesystem::path previousRoot;
    std::unique_ptr<Engine::Runtime> runtime;
    SystemHandler* systems = nullptr;
    PlayerCountryHandler* player = nullptr;
    TQ::Gameplay::Planet::CountryHandler* countries = nullptr;
    Engine::Camera* camera = nullptr;
    TQ::Gameplay::CameraSystem::CameraController* rig = nullptr;
    TQ::Gameplay::CameraSystem::CameraAnimationComponent* animation = nullptr;
    TQ::Gameplay::CameraSystem::CameraMovementComponent* movement = nullptr;
    TQ::Gameplay::CameraSystem::CameraViewComponent* view = nullptr;
    TQ::Gameplay::Planet::PlanetSystem* planet = nullptr;
};

}  // namespace

TEST_F(Road, ApproveDragConquerAndKeepTheConquestAcrossARestart) {
    Start();
    ASSERT_TRUE(player->Selecting());
    std::shared_ptr<ICountry> home = FacingCountry();
    ASSERT_TRUE(home);
    std::shared_ptr<IRegion> capital = home->Capital();
    // The selection zooms in to the regions; the approval keeps that zoom.
    player->SelectCountryByKey(home->Key());
    Settle();
    player->ApprovePlayerCountry();
    ASSERT_EQ(player->PlayerCountry(), home);
    Settle();
    // The approval flew the camera to the capital.
    EXPECT_LT(FromCentre(*capital), 0.05f);
    std::shared_ptr<IRegion> target = ForeignNeighbour(*home, *capital);
    ASSERT_TRUE(target) << "no foreign region on screen near " << capital->Key();
    const std::string targetKey = target->Key();

    // Troops as army growth and an inspection would leave them.
    auto army = std::make_shared<RegionArmyData>();
    army->Data.emplace_back("INFANTRY", 30, 1);
    capital->AddMetaData(RegionMetaData::Army, army, false);
    target->SetExplored(true);
    auto enemy = std::make_shared<RegionArmyData>();
    enemy->Data.emplace_back("ENEMY", 35, 0);
    target->AddMetaData(RegionMetaData::Army, enemy, false);

    Engine::UITestDriver driver(*runtime);
    driver.Press(Screen(*capital));
    auto* drag = SystemHandlerExtension::GetEntitySystemComponent<OrblingDragCollector>(*systems);
    ASSERT_TRUE(drag->InDrag()) << "the press on " << capital->Key() << " was refused";
    // The drag holds the camera still.
    EXPECT_TRUE(movement->ObjectLock);
    driver.Release(Screen(*target));
    auto* funnels = SystemHandlerExtension::GetEntitySystemComponent<FunnelHandler>(*systems);
    ASSERT_EQ(funnels->Funnels().size(), 1u) << "no route from " << capital->Key() << " to " << targetKey;
    EXPECT_EQ(funnels->Funnels()[0]->EndRegion(), target);
    EXPECT_TRUE(RegionBattleMark::Has(*target));
    EXPECT_FALSE(movement->ObjectLock);
    // The battle sounds its loop until the conquest.
    auto* battleSound = SystemHandlerExtension::GetEntitySystemComponent<BattleSound>(*systems);
    ASSERT_NE(battleSound->CurrentController(), nullptr);
    EXPECT_TRUE(battleSound->CurrentController()->Source()->IsPlaying());
    // A battle pop-up stands over the target while the battle runs and goes with it.
    auto* popUps = SystemHandlerExtension::GetEntitySystemComponent<TQ::UI::BattlePopUpView>(*systems);
    ASSERT_NE(popUps, nullptr);
    driver.PumpFrames(1);
    // Units on both sides.
    TQ::UI::BattlePopUp* popUp = popUps->PopUp(target);
    ASSERT_NE(popUp, nullptr);
    EXPECT_EQ(popUps->PopUps(), 1u);
    EXPECT_EQ(driver.Text("UI/Content/BattlePopUpPanel/Content/BattlePopUp/Bar/LeftText"), "30");
    EXPECT_EQ(driver.Text("UI/Content/BattlePopUpPanel/Content/BattlePopUp/Bar/RightText"), "35");
    EXPECT_EQ(driver.Text("UI/Content/BattlePopUpPanel/Content/BattlePopUp/Timer"), "0s");
    // It stands on the target's middle.
    ASSERT_TRUE(driver.Active("UI/Content/BattlePopUpPanel/Content/BattlePopUp"));
    Engine::Canvas::LayoutAll();
    auto* marker = Engine::RectTransform::Of(driver.Find("UI/Content/BattlePopUpPanel/Content/BattlePopUp"));
    glm::vec2 at = Screen(*target);
    float gap = 1e9f;
    for (glm::vec2 corner : marker->ScreenCorners()) gap = std::min(gap, std::abs(corner.y - at.y));
    EXPECT_NEAR(marker->ScreenCenter().x, at.x, 2.0f);
    EXPECT_LT(gap, 2.0f);
    Engine::WeakRef<Engine::GameObject> shown(marker->gameObject());

    // Frame by frame to the conquest; a kill right after it keeps it.
    for (int i = 0; i < 60 * 8 && countries->GetCountryByRegion(target) != home; ++i) driver.PumpFrames(1);
    ASSERT_EQ(countries->GetCountryByRegion(target), home);
    const auto afterTheConquest = FilesAKillLeaves();
    driver.PumpFrames(60);
    EXPECT_EQ(popUps->PopUps(), 0u);
    EXPECT_FALSE(shown.Get());  // four payments of 10, one per second
    EXPECT_EQ(countries->GetCountryByRegion(target), home);
    EXPECT_EQ(countries->SelectedRegion(), target);
    EXPECT_EQ(battleSound->CurrentController(), nullptr);
    EXPECT_EQ(SystemHandlerExtension::GetEntitySystemComponent<GlobalEventStatistics>(*systems)->PlayerLevel(), 1);

    Engine::DataDirectory::Set(afterTheConquest);
    Start();
    EXPECT_FALSE(player->Selecting());
    ASSERT_TRUE(player->PlayerCountry());
    EXPECT_EQ(player->PlayerCountry()->Key(), home->Key());
    EXPECT_EQ(countries->GetCountryByRegion(countries->GetRegionByKey(targetKey))->Key(), home->Key());
    // The load flies the camera to the capital too.
    Settle();
    EXPECT_LT(FromCentre(*player->PlayerCountry()->Capital()), 0.05f);
    EXPECT_EQ(SystemHandlerExtension::GetEntitySystemComponent<GlobalEventStatistics>(*systems)->PlayerFightsCount(), 1);
}

TEST_F(Road, TheSceneIsHeardFromTheCameraAndPlaysItsTwoMusicLoopsAtRandom) {
    using TQ::Gameplay::Audio::MusicManager;
    Start();
    ASSERT_NE(MusicManager::Instance(), nullptr);
    const MusicManager::Playlist* list = MusicManager::CurrentPlaylist();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->shuffleType, MusicManager::ShuffleTypes::Random);
    ASSERT_EQ(list->songs.size(), 2u);
    EXPECT_EQ(list->songs[0].clip->Name(), "Music1");
    EXPECT_EQ(list->songs[1].clip->Name(), "Music2");
    ASSERT_TRUE(MusicManager::Playing());
    Engine::AudioSource* source = MusicManager::Instance()->Source();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->OutputAudioMixerGroup(), Engine::Audio::Mixer().FindGroup("Music"));
    std::string first = MusicManager::CurrentSong()->name;
    for (int i = 0; i < 60 * 11; ++i) runtime->Step(1.0 / 60.0);  // past the end of the 10 s loop
    ASSERT_NE(MusicManager::CurrentSong(), nullptr);
    EXPECT_NE(MusicManager::CurrentSong()->name, first);

    // The listener sits on the camera.
    EXPECT_NE(camera->GetComponent<Engine::AudioListener>(), nullptr);
    EXPECT_LT(glm::distance(Engine::Audio::Listener().position, camera->transform().Position()), 1e-3f);

    // Every sound key plays a registered clip; the planet volume follows the zoom.
    auto* audio = Game::AudioSystem::Extensions::AudioSystemSingletonAccess::Instance();
    ASSERT_NE(audio, nullptr);
    for (const char* key : {"ButtonClick", "ZoomTick", "BattleLoop1", "BattleLoop2", "Hit1", "Hit2", "Hit3", "ConquestFanfare",
                            "Coin", "Music1", "Music2"}) {
        const auto* meta = audio->Library().GetMetaData(key);
        ASSERT_NE(meta, nullptr) << key;
        Engine::AudioClipPtr clip;
        EXPECT_TRUE(audio->TryGetClip(meta->ClipName, clip)) << key;
        EXPECT_EQ(meta->PitchVariation > 0.0f, std::string(key).starts_with("Hit") || std::string(key) == "Coin") << key;
    }
    EXPECT_NEAR(audio->AudioCreator().PlanetVolume(), 1.0f - 0.8f * movement->Zoom(), 1e-5f);
}

TEST_F(Road, PlanModeNarrowsAndFlattensTheRealCameraAndIdleGivesItBack) {
    Start();
    std::shared_ptr<ICountry> home = FacingCountry();
    ASSERT_TRUE(home);
    player->SelectCountryByKey(home->Key());
    player->ApprovePlayerCountry();
    Settle();
    auto* idle = SystemHandlerExtension::GetEntitySystemComponent<IdleSubmodeController>(*systems);
    const bool orthoBefore = view->IsOrtho();
    ASSERT_FLOAT_EQ(movement->MaxZoom(), 1.0f);

    // The attack button's way in: plan mode, then a flight to the region selected last.
    std::shared_ptr<IRegion> target = ForeignNeighbour(*home, *home->Capital());
    ASSERT_TRUE(target);
    countries->SelectCountryAndRegion(countries->GetCountryByRegion(target)->Key(), target->Key());
    Settle();
    idle->SetPlanModeAndShowPoint();
    EXPECT_FLOAT_EQ(movement->MaxZoom(), 0.28f);
    EXPECT_TRUE(view->IsOrtho());
    Settle();
    EXPECT_NEAR(movement->TargetZoom(), 0.28f, 0.01f);
    // The flight keeps the authored offset: the camera's yaw is 15 degrees short of the region's.
    glm::vec3 d = glm::normalize(World(*target));
    float yaw = glm::degrees(std::atan2(-d.x, -d.z));
    float off = movement->CurrentAngle().y - yaw;
    off -= 360.0f * std::round(off / 360.0f);
    EXPECT_NEAR(off, -15.0f, 0.5f);

    idle->SwitchMode();
    EXPECT_EQ(idle->CurrentState(), IdleSubstate::IDLE);
    EXPECT_FLOAT_EQ(movement->MaxZoom(), 1.0f);
    EXPECT_EQ(view->IsOrtho(), orthoBefore);
}

TEST_F(Road, TheGridFollowsTheCountryTappedOnThePlanetAndGoesAfterApproval) {
    Start();
    Engine::UITestDriver driver(*runtime);
    ASSERT_TRUE(driver.Active("UI/Content/SelectCountryPanel"));
    EXPECT_FALSE(driver.Active("UI/Content/MainPanel"));
    EXPECT_FALSE(driver.Active("UI/Content/SelectCountryPanel/Footer/Approve"));
    EXPECT_EQ(driver.Text("UI/Content/SelectCountryPanel/Title"), "Choose your country");
    auto* grid = GetGrid();
    ASSERT_NE(grid, nullptr);
    // One tile for every playable country, five to a page.
    size_t playable = 0;
    for (const auto& c : countries->Countries()) playable += !planet->Exceptor().IsBlacklisted(*c) && !c->Regions().empty();
    EXPECT_EQ(grid->Elements().size(), playable);
    EXPECT_EQ(driver.Text("UI/Content/SelectCountryPanel/Footer/Page"), fmt::format("1/{}", (playable + 4) / 5));
    // Selection look on the real camera and borders.
    TQ::Gameplay::CameraSystem::CameraParameters* parameters = nullptr;
    TQ::Gameplay::Planet::BorderMaterialController* materials = nullptr;
    TQ::Gameplay::Planet::CountryBorderPainter* painter = nullptr;
    ASSERT_TRUE(rig->TryGetEntityComponent(parameters) && planet->TryGetEntityComponent(materials) &&
                planet->TryGetEntityComponent(painter));
    using TQ::Gameplay::Planet::CountrySelectionType;
    EXPECT_EQ(parameters->Type(), TQ::Gameplay::CameraSystem::CameraParameterType::COUNTRY_SELECT);
    EXPECT_EQ(materials->SelectionType(), CountrySelectionType::COUNTRY);
    EXPECT_EQ(painter->PaintType(), CountrySelectionType::COUNTRY);
    std::shared_ptr<ICountry> home = FacingCountry();
    ASSERT_TRUE(home);

    // A tap on the capital through the input path selects its country, and the grid turns
    // to the country's page and underlines its tile.
    driver.ClickAt(Screen(*home->Capital()));
    driver.PumpFrames(2);
    ASSERT_EQ(player->CurrentCountry(), home) << "the tap on " << home->Capital()->Key() << " chose another country";
    auto* tile = grid->Highlighted();
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->Key(), home->Key());
    EXPECT_TRUE(tile->NameText()->Underline());
    EXPECT_EQ(grid->CurrentPage(), grid->PageOf(tile));
    EXPECT_TRUE(tile->gameObject()->ActiveInHierarchy());
    EXPECT_EQ(tile->NameText()->Text(), home->Name());
    ASSERT_TRUE(driver.Active("UI/Content/SelectCountryPanel/Footer/Approve"));
    Settle();

    EXPECT_TRUE(driver.Click("UI/Content/SelectCountryPanel/Footer/Approve"));
    EXPECT_EQ(player->PlayerCountry(), home);
    EXPECT_FALSE(player->Selecting());
    EXPECT_FALSE(driver.Active("UI/Content/SelectCountryPanel"));
    EXPECT_TRUE(driver.Active("UI/Content/MainPanel"));
    EXPECT_EQ(parameters->Type(), TQ::Gameplay::CameraSystem::CameraParameterType::CLASSIC);
    EXPECT_EQ(materials->SelectionType(), CountrySelectionType::ONLY_REGION);
    EXPECT_EQ(painter->PaintType(), CountrySelectionType::ONLY_REGION);
    Settle();
    EXPECT_LT(FromCentre(*home->Capital()), 0.05f);
    driver.PumpFrames(310);  // the next periodic flush

    // A later start keeps the grid hidden and shows the HUD.
    Start();
    EXPECT_EQ(player->PlayerCountry()->Key(), home->Key());
    EXPECT_FALSE(Engine::UITestDriver(*runtime).Active("UI/Content/SelectCountryPanel"));
    EXPECT_TRUE(Engine::UITestDriver(*runtime).Active("UI/Content/MainPanel"));
}

TEST_F(Road, ATapOnATileSelectsItsCountryOnThePlanet) {
    Start();
    Engine::UITestDriver driver(*runtime);
    auto* grid = GetGrid();
    ASSERT_NE(grid, nullptr);
    ASSERT_GE(grid->Elements().size(), 8u);
    // The third tile of the second page, reached with the arrow.
    auto* tile = grid->Elements()[7];
    EXPECT_TRUE(driver.Click("UI/Content/SelectCountryPanel/Footer/Next"));
    EXPECT_EQ(driver.Text("UI/Content/SelectCountryPanel/Footer/Page").substr(0, 2), "2/");
    EXPECT_TRUE(driver.Click(tile->gameObject()));
    driver.PumpFrames(1);
    ASSERT_TRUE(player->CurrentCountry());
    EXPECT_EQ(player->CurrentCountry()->Key(), tile->Key());
    EXPECT_EQ(grid->Highlighted(), tile);
    EXPECT_TRUE(driver.Active("UI/Content/SelectCountryPanel/Footer/Approve"));
    EXPECT_TRUE(driver.Click("UI/Content/SelectCountryPanel/Footer/Approve"));
    ASSERT_TRUE(player->PlayerCountry());
    EXPECT_EQ(player->PlayerCountry()->Key(), tile->Key());
}

// A quick click or tap delivers press and release before the same frame (at low frame
// rates always); it chooses the country all the same.
TEST_F(Road, APressAndReleaseInOneFrameChooseTheTappedCountry) {
    Start();
    std::shared_ptr<ICountry> home = FacingCountry();
    ASSERT_TRUE(home);
    const glm::vec2 at = Screen(*home->Capital());
    Engine::Input::InjectPointerMove(at);
    Engine::Input::InjectPointerDown(0, at);
    Engine::Input::InjectPointerUp(0, at);
    runtime->Step(1.0 / 60.0);
    runtime->Step(1.0 / 60.0);
    EXPECT_EQ(player->CurrentCountry(), home) << "the tap on " << home->Capital()->Key() << " chose nothing";
    EXPECT_TRUE(Engine::UITestDriver(*runtime).Active("UI/Content/SelectCountryPanel/Footer/Approve"));
}

// The approval reaches the disk in its own frame: a kill right after it keeps the country.
TEST_F(Road, AKillRightAfterTheApprovalKeepsTheCountry) {
    Start();
    std::shared_ptr<ICountry> home = FacingCountry();
    ASSERT_TRUE(home);
    player->SelectCountryByKey(home->Key());
    Settle();
    Engine::UITestDriver driver(*runtime);
    ASSERT_TRUE(driver.Click("UI/Content/SelectCountryPanel/Footer/Approve"));
    ASSERT_EQ(player->PlayerCountry(), home);
    Engine::DataDirectory::Set(FilesAKillLeaves());

    Start();
    ASSERT_TRUE(player->PlayerCountry()) << "the approval was lost";
    EXPECT_EQ(player->PlayerCountry()->Key(), home->Key());
    EXPECT_FALSE(player->Selecting());
    EXPECT_FALSE(Engine::UITestDriver(*runtime).Active("UI/Content/SelectCountryPanel"));
}

// With the German tables the grid, the countries' names and the approve button speak German.
TEST_F(Road, TheGridSpeaksTheLocaleOfTheGame) {
    ASSERT_TRUE(Engine::Localization::SetLocale("de"));
    Start();
    Engine::UITestDriver driver(*runtime);
    EXPECT_EQ(driver.Text("UI/Content/SelectCountryPanel/Title"), "Wähle dein Land");
    // A country whose German name differs from the stored one.
    std::shared_ptr<ICountry> home;
    for (const auto& c : countries->Countries())
        if (c->Name() == "Germany") home = c;
    ASSERT_TRUE(home);
    player->SelectCountryByKey(home->Key());
    driver.PumpFrames(2);
    auto* grid = GetGrid();
    ASSERT_TRUE(grid && grid->Highlighted());
    EXPECT_EQ(grid->Highlighted()->NameText()->Text(), "Deutschland");
    EXPECT_EQ(driver.Text("UI/Content/SelectCountryPanel/Footer/Approve/Text"), "Bestätigen");
}

// The HUD's buttons in the game scene: the zoom buttons step the camera's zoom, the
// projection button switches the projection and its picture, and the game-mode panel takes
// play into plan mode (state, sub-mode and the authored plan look of the borders) and back.
TEST_F(Road, TheHudButtonsDriveTheCameraAndThePlanMode) {
    Start();
    std::shared_ptr<ICountry> home = FacingCountry();
    ASSERT_TRUE(home);
    player->SelectCountryByKey(home->Key());
    Engine::UITestDriver driver(*runtime);
    ASSERT_TRUE(driver.Click("UI/Content/SelectCountryPanel/Footer/Approve"));
    Settle();
    const std::string bar = "UI/Content/MainPanel/Safe/RightBar/";
    auto centre = [&](const std::string& path) {
        glm::vec4 r = driver.ScreenRect(path);
        return glm::vec2(r.x + r.z / 2, r.y + r.w / 2);
    };
    float before = movement->TargetZoom();
    ASSERT_GT(before, 0.1f);
    driver.Press(centre(bar + "ZoomPanel/ZoomIn"));
    driver.PumpFrames(30);
    driver.Release(centre(bar + "ZoomPanel/ZoomIn"));
    EXPECT_NEAR(movement->TargetZoom(), before - 0.1f, 1e-4f);
    Settle();

    const bool ortho = view->IsOrtho();
    EXPECT_TRUE(driver.Click(bar + "ProjectionSlot/Projection"));
    EXPECT_EQ(view->IsOrtho(), !ortho);
    EXPECT_EQ(driver.SpriteName(bar + "ProjectionSlot/Projection"), view->IsOrtho() ? "view_map" : "view_globe");
    EXPECT_TRUE(driver.Click(bar + "ProjectionSlot/Projection"));
    EXPECT_EQ(view->IsOrtho(), ortho);
    EXPECT_EQ(driver.SpriteName(bar + "ProjectionSlot/Projection"), ortho ? "view_map" : "view_globe");

    // An explored foreign region and an armed factory show in the plan look.
    std::shared_ptr<IRegion> target = ForeignNeighbour(*home, *home->Capital());
    ASSERT_TRUE(target);
    target->SetExplored(true);
    // Reported as inspected: a first game shows the mode switch only after an inspection.
    auto* inspection = SystemHandlerExtension::GetEntitySystemComponent<TQ::Gameplay::Controllers::InspectionSystem>(*systems);
    ASSERT_NE(inspection, nullptr);
    inspection->OnRegionInspected().Invoke(countries->GetCountryByRegion(target), target);
    auto army = std::make_shared<RegionArmyData>();
    army->Data.emplace_back("INFANTRY", 30, 1);
    home->Capital()->AddMetaData(RegionMetaData::Army, army, false);
    auto material = [&](const IRegion& r) -> std::string {
        for (auto* border : planet->CountryBorders) {
            auto* b = TQ::Gameplay::Planet::CountryBorderGroup::Of(border);
            if (b && border->Key() == r.Key() && !b->Renderers.empty() && b->Renderers[0]->SharedMaterial())
                return b->Renderers[0]->SharedMaterial()->Name();
        }
        return "";
    };
    auto* idle = SystemHandlerExtension::GetEntitySystemComponent<IdleSubmodeController>(*systems);
    auto* states = SystemHandlerExtension::GetEntitySystemComponent<TQ::GameStates::GameStateHandler>(*systems);
    ASSERT_TRUE(idle && states);
    EXPECT_EQ(driver.SpriteName("UI/Content/MainPanel/Safe/LeftBar/GameModePanel/Mode"), "mode_idle");
    EXPECT_TRUE(driver.Click("UI/Content/MainPanel/Safe/LeftBar/GameModePanel/Plan"));
    EXPECT_EQ(idle->CurrentState(), IdleSubstate::PLAN);
    EXPECT_EQ(states->CurrentState(), "PlanMode");
    EXPECT_EQ(driver.SpriteName("UI/Content/MainPanel/Safe/LeftBar/GameModePanel/Mode"), "mode_plan");
    EXPECT_TRUE(driver.Active("UI/Content/PlanModePanel"));
    EXPECT_TRUE(view->IsOrtho());
    EXPECT_EQ(material(*target), "PlanEnemy");
    EXPECT_EQ(material(*home->Capital()), "PlanFactory");
    Settle();

    EXPECT_TRUE(driver.Click("UI/Content/MainPanel/Safe/LeftBar/GameModePanel/Idle"));
    EXPECT_EQ(idle->CurrentState(), IdleSubstate::IDLE);
    EXPECT_EQ(states->CurrentState(), "Idle");
    EXPECT_EQ(driver.SpriteName("UI/Content/MainPanel/Safe/LeftBar/GameModePanel/Mode"), "mode_idle");
    EXPECT_FALSE(driver.Active("UI/Content/PlanModePanel"));
    EXPECT_EQ(view->IsOrtho(), ortho);
    EXPECT_NE(material(*target), "PlanEnemy");
    EXPECT_FLOAT_EQ(movement->MaxZoom(), 1.0f);
}

// Screenshot mode fills the HUD once the scene has booted.
TEST_F(Road, TheScreenshotModeFillsTheHud) {
    TQ::UI::ScreenshotMode::Request("hud");
    Start();
    TQ::UI::ScreenshotMode::Request("");
    Engine::UITestDriver driver(*runtime);
    driver.PumpFrames(10);
    EXPECT_FALSE(driver.Active("UI/Content/SelectCountryPanel"));
    EXPECT_TRUE(driver.Active("UI/Content/MainPanel/Safe/RightBar/Nuke"));
    EXPECT_EQ(driver.Text("UI/Content/MainPanel/Safe/RightBar/Nuke/ETA"), "01:05:07");
    EXPECT_TRUE(driver.Active("UI/Content/Top/TopPanel"));
    EXPECT_EQ(driver.Text("UI/Content/Top/TopPanel/Date/Day"), "13");
    EXPECT_EQ(driver.Text("UI/Content/Top/TopPanel/Date/Month"), "FEB");
    EXPECT_EQ(driver.Text("UI/Content/Top/CountryPanel/Title"), "<sprite=5> Bavaria");
    EXPECT_EQ(driver.Text("UI/Content/Top/CountryPanel/Owner"), "owned by Germany");
    EXPECT_EQ(driver.Text("UI/Content/MainPanel/Safe/Wallet/Coins/Text"), "<sprite=0> 12.5K");
    EXPECT_EQ(runtime->Find("UI/Content/Top/GameplayLogPanel/Content", true)->ChildCount(), 3u);
    EXPECT_TRUE(driver.Active("UI/Content/PlanModePanel"));
    auto names = TQ::UI::ScreenshotMode::Names();
    EXPECT_NE(std::find(names.begin(), names.end(), "hud"), names.end());
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
}

// The settings menu is one of the main panel's menus: while it is open the side bars are away.
TEST_F(Road, TheSideBarsGoWhileTheSettingsAreOpen) {
    Start();
    auto* main = runtime->Find("UI/Content/MainPanel", true)->GetComponent<TQ::UI::MainPanel>();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->HasActiveMenus());
    runtime->Find("UI/Content/SettingsPanel", true)->SetActive(true);
    EXPECT_TRUE(main->HasAtLeastOne());
    EXPECT_FALSE(main->HasActiveMenus());
}

TEST_F(Road, TheScreenshotModeChoosesACountryInTheGrid) {
    TQ::UI::ScreenshotMode::Request("select_country");
    Start();
    TQ::UI::ScreenshotMode::Request("");
    Engine::UITestDriver driver(*runtime);
    driver.PumpFrames(10);
    auto* grid = GetGrid();
    ASSERT_TRUE(grid && grid->Highlighted());
    EXPECT_EQ(grid->Highlighted()->Key(), "CF");
    EXPECT_EQ(player->CurrentCountry()->Key(), "CF");
    EXPECT_EQ(grid->CurrentPage(), grid->PageOf(grid->Highlighted()));
    EXPECT_TRUE(driver.Active("UI/Content/SelectCountryPanel/Footer/Approve"));
}
