#pragma once
// The unit-test planet "Test" (fixtures/Planets, copied from the world tests) with the
// gameplay host on a headless runtime. Countries in order: AA (AA-1, AA-2), UNDEFINED
// (none), BB (BB-1..3, capital BB-3), CC (CC-1). Region i of the six stands at longitude
// -60 + 30 i on the equator. Army table (fixtures/Balance): "inf" is worth 3 power per
// unit at level 1, "ENEMY" 1.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/assets/Assets.h"
#include "engine/core/LogCapture.h"
#include "engine/core/LogOutput.h"
#include "engine/io/DataDirectory.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Button.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/SaveSystem/SaveLoad/EntitySaveObserver.h"
#include "framework/SaveSystem/SaveLoad/SaveLoad.h"
#include "framework/SaveSystem/SaveManager.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "gameplay/Controllers/Battle/BattleHandler.h"
#include "gameplay/Controllers/CountryStatusTracker.h"
#include "gameplay/Controllers/FunnelHandler.h"
#include "gameplay/Controllers/GameplayEventTracker.h"
#include "gameplay/Controllers/IdleSubmodeController.h"
#include "gameplay/Controllers/OrblingDragCollector.h"
#include "gameplay/Controllers/PlayerCountryHandler.h"
#include "gameplay/Controllers/PlayerCountryHandlerView.h"
#include "gameplay/Services/ScreensServices.h"
#include "framework/UI/Base/UIContainer.h"
#include "framework/UI/Base/UIService.h"
#include "gameplay/Controllers/PlayerSaveSubject.h"
#include "gameplay/Controllers/GlobalEventStatistics.h"
#include "gameplay/Services/RecordingPresentation.h"
#include "world/Countries/CountryExceptor.h"
#include "world/Countries/RegionBattleMark.h"
#include "world/Countries/RegionTroops.h"
#include "world/Countries/RegionTypes.h"
#include "world/Planet/BuildingsHandler.h"
#include "world/Planet/CountryHandler.h"
#include "world/Planet/MeshImporterComponent.h"
#include "world/Planet/PlanetChunkSystem.h"
#include "world/Planet/PlanetSaveSubject.h"
#include "world/Planet/PlanetSystem.h"
#include "world/Planet/SelectionFilter.h"
#include "world/Units/UnitLoader.h"
#include "support/PlainPlanetMeshes.h"
#include "support/TempDir.h"

namespace GameplayTest {

using namespace TQ::Gameplay;
using namespace TQ::Gameplay::Controllers;
using namespace TQ::Gameplay::Planet;
using TQ::Gameplay::Services::RecordingOrblingHandler;
using TQ::Gameplay::Services::RecordingCutsceneSystem;
using TQ::Gameplay::Services::RecordingPresentation;

inline std::filesystem::path FixtureRoot() { return std::filesystem::path(ORB_TEST_DATA) / "fixtures"; }

// A ray that comes straight down onto the middle of region i, shifted sideways by `offset` degrees.
inline Engine::Ray RayOnto(int regionIndex, float offsetDegrees = 0.0f) {
    // Region 2 lies at -60 + 60 = 0 degrees, so its direction is (0, 0, 1) and the ray starts at
    // (0, 0, 20), pointing back at the centre.
    float lon = glm::radians(-60.0f + 30.0f * float(regionIndex) + offsetDegrees);
    glm::vec3 dir(std::sin(lon), 0.0f, std::cos(lon));
    return Engine::Ray{dir * 20.0f, -dir};
}

// Being a component lets it sit on a scene object, from where the game can use it as its
// raycaster.
class TestCamera : public Engine::Component, public Services::RecordingCameraRaycaster {};

// Makes a new army on each call, so regions given equal troops do not share one object. An element
// is written as key, amount and level.
inline std::shared_ptr<RegionArmyData> Troops(std::vector<RegionArmyElementData> elements) {
    auto army = std::make_shared<RegionArmyData>();
    army->Data = std::move(elements);
    return army;
}

// A country-choice screen that records what it is told; its callbacks stay callable.
class RecordingCountryPanel : public Engine::Component, public TQ::Gameplay::Services::ISelectCountryPanel {
public:
    void GeneratePanels(const std::vector<UICountryData>& countries) override {
        for (auto& c : countries) calls.push_back("tile " + c.CountryKey);
    }
    // Kept so that a test can play the user's tap by calling select or approve. Calling either
    // before the game has set it throws std::bad_function_call.
    void SetElementSelectedCallback(std::function<void(const std::string&)> callback) override { select = std::move(callback); }
    void SetApproveSelectionCallback(std::function<void()> callback) override { approve = std::move(callback); }
    // Only writes the call down. It does not run select, so a highlight made by the game is not
    // mistaken for a tap.
    void SelectElementByKey(const std::string& key) override { calls.push_back("highlight " + key); }
    void ActivateButton() override { calls.push_back("approve button"); }

    std::vector<std::string> calls;
    std::function<void(const std::string&)> select;
    std::function<void()> approve;
};

// The HUD's main panel with a real nuke button (and an attention mark where a test adds one).
class RecordingMainPanel : public Engine::Component, public TQ::Gameplay::Services::IMainPanel {
public:
    Engine::Button* NukeButton() const override { return nuke; }
    Engine::GameObject* NukeAttentionMark() const override { return attention; }
    // Fixed answers: the setter below is ignored, and a test steers the menus through
    // listedMenuOpen and upgradePanelOpen instead.
    bool OpenMenu() const override { return true; }
    void SetOpenMenu(bool) override {}
    bool HasActiveMenus() const override { return true; }
    bool HasAtLeastOne() const override { return listedMenuOpen; }
    bool HasAtLeastOneUpgradePanel() const override { return upgradePanelOpen; }
    void SetNukeTimer(Engine::TimeSpan eta, bool interactable, float fill) override {
        // Counts the calls but keeps only the latest values, so a test can check both how often
        // the timer is refreshed and what it last showed.
        ++nukeTimerCalls;
        nukeEta = eta;
        nukeInteractable = interactable;
        nukeFill = fill;
    }

    // Set by Build to a real button, so pressing it runs the game's own listeners.
    Engine::Button* nuke = nullptr;
    Engine::GameObject* attention = nullptr;
    bool listedMenuOpen = false;
    bool upgradePanelOpen = false;
    int nukeTimerCalls = 0;
    Engine::TimeSpan nukeEta{};
    bool nukeInteractable = false;
    // Stays at -1 until the first SetNukeTimer call.
    float nukeFill = -1;
};

class GameplayFixture : public ::testing::Test {
protected:
    // Does not call Build, so that a derived class or a test can first set withScreen, beforeIdle
    // or beforeInit.
    void SetUp() override {
        Engine::LogOutput::SetConsole(false);
        // Remembered before it is replaced. The assets root is shared by the whole process, and
        // TearDown puts it back for the tests that follow.
        _previousRoot = Engine::Assets::Root();
        Engine::Assets::SetRoot(FixtureRoot());
        // Saves go below this test's own temporary directory, so one test cannot load what another
        // has stored.
        Engine::DataDirectory::Set(_dir / "data");
    }
    void TearDown() override {
        // The runtime goes first, while the assets root still points at the fixtures. Left to the
        // destructor, it would also outlive _temp, which is declared later and therefore destroyed
        // earlier.
        runtime.reset();
        Engine::Assets::SetRoot(_previousRoot);
        Engine::LogOutput::SetConsole(true);
    }

    // A new start of the program: the same data directory, nothing in memory.
    void Restart() {
        // Call Saves().SaveCacheToDisk() before this if the state should come back. The list in
        // codes is not cleared here, and the raw pointers stay stale until Build sets them again.
        runtime.reset();
    }

    // Boots observer, planet and gameplay host in that order.
    void Build() {
        // Call Restart before a second Build: this assignment creates the new runtime before it
        // destroys the old one, so both would exist for a moment.
        runtime = std::make_unique<Engine::Runtime>();
        auto* systemsObject = runtime->CreateObject("Systems");
        systems = systemsObject->AddComponent<SystemHandler>();
        camera = systemsObject->AddComponent<TestCamera>();
        Engine::GameObject* uiServiceObject = nullptr;
        // Without the screen countryPanel and mainPanel stay null, and no UI service is registered
        // or initialised.
        if (withScreen) {
            auto* ui = runtime->CreateObject("UI");
            auto* container = ui->AddComponent<TQ::UI::UIContainer>();
            countryPanel = runtime->CreateObject("SelectCountryPanel", ui)->AddComponent<RecordingCountryPanel>();
            mainPanel = runtime->CreateObject("MainPanel", ui)->AddComponent<RecordingMainPanel>();
            // The button is a child of the main panel's object, as part of the HUD.
            mainPanel->nuke = runtime->CreateObject("Nuke", mainPanel->gameObject())->AddComponent<Engine::Button>();
            uiServiceObject = runtime->CreateObject("UIService");
            uiServiceObject->AddComponent<TQ::UI::UIService>()->AddContainer(container);
        }
        auto* observerObject = runtime->CreateObject("EntitySaveObserver");
        observer = observerObject->AddComponent<TQ::Gameplay::SaveLoad::EntitySaveObserver>();
        auto* planetObject = runtime->CreateObject("Planet");
        planet = planetObject->AddComponent<PlanetSystem>();
        auto loader = std::make_shared<MeshImporterComponent>();
        // Chooses the planet data in the fixtures. It has to be set before planet->Initialize
        // below.
        loader->SetPlanetName("Test");
        loader->SetCreatePhysics(true);
        planet->Add(loader);
        planet->Add(std::make_shared<TestSupport::PlainPlanetMeshFactory>());
        planet->Add(std::make_shared<PlanetChunkSystem>());
        countryHandler = planet->Add(std::make_shared<CountryHandler>());
        planet->Add(std::make_shared<PlanetSaveSubject>());
        filters = planet->Add(std::make_shared<SelectionFilter>());
        planet->Add(std::make_shared<BuildingsHandler>());
        auto* hostObject = runtime->CreateObject("Gameplay");
        host = hostObject->AddComponent<EntitySystem>();
        playerSave = Add<PlayerSaveSubject>();
        player = Add<PlayerCountryHandler>();
        presentation = Add<RecordingPresentation>();
        orblings = Add<RecordingOrblingHandler>();
        // The orbling recorder writes to the presentation, which therefore has to exist by now.
        orblings->sink = presentation;
        cutscenes = Add<RecordingCutsceneSystem>();
        statistics = Add<GlobalEventStatistics>();
        bus = Add<GameplayEventTracker>();
        statusTracker = Add<CountryStatusTracker>();
        // Runs in the middle of the list because the order of components matters: what it adds
        // stands before the idle controller.
        if (beforeIdle) beforeIdle();
        idle = Add<IdleSubmodeController>();
        drag = Add<OrblingDragCollector>();
        funnels = Add<FunnelHandler>();
        battles = Add<BattleHandler>();
        if (withScreen) Add<PlayerCountryHandlerView>();
        // Build announces no game state. A test that wants battles to run sends
        // GameStateChanged("Idle") itself.
        battles->SetStates({"Idle"});
        // A tenth of the power is paid once a second, so a strength of 120 pays 12 at a time.
        battles->SetRates(0.1f, 1.0f);
        // Subscribed before Initialize, so codes raised during the boot are caught too. Each Build
        // makes a new bus and needs a new subscription.
        bus->OnEventTriggered += [this](const std::string& code, const Base::EventArgs&) { codes.push_back(code); };
        // All systems are registered before the first one is initialised, so that each can find
        // the others whatever the order below.
        systems->AddSystem(systemsObject);
        if (uiServiceObject) systems->AddSystem(uiServiceObject);
        systems->AddSystem(observerObject);
        systems->AddSystem(planetObject);
        systems->AddSystem(hostObject);
        if (beforeInit) beforeInit();
        // The calls are made by hand and their order matters: the host comes last, because its
        // components work with the countries and filters of the planet.
        if (uiServiceObject) uiServiceObject->GetComponent<TQ::UI::UIService>()->Initialize(*systems);
        observer->Initialize(*systems);
        planet->Initialize(*systems);
        host->Initialize(*systems);
    }

    template <class T>
    T* Add() {
        // The host shares ownership of the component, so the returned pointer stays valid as long
        // as the host does. Components added before host->Initialize are initialised with it.
        auto c = std::make_shared<T>();
        host->AddEntityComponent(c);
        return c.get();
    }

    // The running game's save manager (its SaveLoad is made in the runtime on first use).
    Game::SaveSystem::Core::SaveManager& Saves() { return *TQ::Gameplay::SaveLoad::SaveLoad::Saves(); }

    // Approves the country through the selection, as a tap on the planet does.
    void Approve(const std::string& countryKey) {
        // The selection has to come first, since the approval takes no key and applies to the
        // country selected. It also leaves country_approve in codes.
        player->SelectCountryByKey(countryKey);
        player->ApprovePlayerCountry();
    }

    // Regions and countries are looked up through the current planet, so both helpers need a
    // finished Build.
    std::shared_ptr<IRegion> Region(const std::string& key) const { return countryHandler->GetRegionByKey(key); }
    std::shared_ptr<ICountry> Country(const std::string& key) const { return countryHandler->GetCountry(key); }

    // Runs frames of `dt` seconds of the gameplay host.
    void Frames(int count, float dt = 0.25f) {
        // Updates the host's components in their listed order and nothing else; the runtime itself
        // is not stepped. With the default step, four frames make one second.
        for (int i = 0; i < count; ++i)
            for (auto* c : host->UpdateComponents()) c->Update(dt, *host);
    }

    Engine::LogCapture log;
    std::unique_ptr<Engine::Runtime> runtime;
    SystemHandler* systems = nullptr;
    TestCamera* camera = nullptr;
    TQ::Gameplay::SaveLoad::EntitySaveObserver* observer = nullptr;
    PlanetSystem* planet = nullptr;
    CountryHandler* countryHandler = nullptr;
    SelectionFilter* filters = nullptr;
    EntitySystem* host = nullptr;
    PlayerSaveSubject* playerSave = nullptr;
    PlayerCountryHandler* player = nullptr;
    RecordingPresentation* presentation = nullptr;
    RecordingOrblingHandler* orblings = nullptr;
    RecordingCutsceneSystem* cutscenes = nullptr;
    GlobalEventStatistics* statistics = nullptr;
    GameplayEventTracker* bus = nullptr;
    CountryStatusTracker* statusTracker = nullptr;
    IdleSubmodeController* idle = nullptr;
    OrblingDragCollector* drag = nullptr;
    FunnelHandler* funnels = nullptr;
    BattleHandler* battles = nullptr;
    // Every code published since the fixture was made, in order and across restarts. Tests clear
    // it themselves.
    std::vector<std::string> codes;
    bool withScreen = false;
    RecordingCountryPanel* countryPanel = nullptr;
    RecordingMainPanel* mainPanel = nullptr;
    // Lists components that come before the idle sub-mode controller, as in the game scene.
    std::function<void()> beforeIdle;
    // Runs after the components are listed, before the boot.
    std::function<void()> beforeInit;

private:
    TestSupport::TempDir _temp{"orb-gameplay"};
    // Initialised from _temp, which must stay declared above it.
    const std::filesystem::path _dir = _temp.Path();
    std::filesystem::path _previousRoot;
};

}  // namespace GameplayTest
