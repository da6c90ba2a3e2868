#pragma once
// The unit-test planet "Test" of the world tests (tests/world/fixtures) loaded with the
// planet presentation's border side: the mesh factory, the border painter and the tap
// selector, with a camera ray set by hand. Countries in order: AA (AA-1, AA-2), UNDEFINED
// (none), BB (BB-1..3, capital BB-3), CC (CC-1). Region i of the six stands at longitude
// -60 + 30 i on the equator.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/LogCapture.h"
#include "engine/scene/Runtime.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "gameplay/Services/PresentationServices.h"
#include "presentation/Planet/CountryBorderGroup.h"
#include "presentation/Planet/CountryBorderPainter.h"
#include "presentation/Planet/PlanetMeshFactory.h"
#include "presentation/Planet/RegionTapSelector.h"
#include "world/Countries/CountryExceptor.h"
#include "world/Planet/CountryHandler.h"
#include "world/Planet/MeshImporterComponent.h"
#include "world/Planet/PlanetSaveSubject.h"
#include "world/Planet/PlanetSystem.h"
#include "world/Planet/SelectionFilter.h"
#include "world/Units/UnitLoader.h"

namespace BordersTest {

using namespace TQ::Gameplay::Planet;

inline std::filesystem::path FixtureRoot() { return std::filesystem::path(ORB_TEST_DATA) / "../../world/fixtures"; }

// A ray that comes straight down onto the middle of region i.
inline Engine::Ray RayOnto(int regionIndex) {
    float lon = glm::radians(-60.0f + 30.0f * float(regionIndex));
    glm::vec3 dir(std::sin(lon), 0.0f, std::cos(lon));
    return Engine::Ray{dir * 20.0f, -dir};
}

class TestCamera : public Engine::Component, public TQ::Gameplay::Services::RecordingCameraRaycaster {};

class BordersFixture : public ::testing::Test {
protected:
    void SetUp() override {
        _previousRoot = Engine::Assets::Root();
        Engine::Assets::SetRoot(FixtureRoot());
        Engine::Assets::ClearCache();
    }
    void TearDown() override {
        Engine::Assets::SetRoot(_previousRoot);
        Engine::Assets::ClearCache();
    }

    // The game's order: loader, factory, painter, handler, tap selector, save subject, filters;
    // extra adds components after them.
    void Build(std::shared_ptr<PlanetSaveSubject> save = nullptr, const std::function<void()>& extra = nullptr) {
        systemsObject = runtime.CreateObject("Systems");
        systems = systemsObject->AddComponent<SystemHandler>();
        camera = systemsObject->AddComponent<TestCamera>();
        planetObject = runtime.CreateObject("Planet");
        planet = planetObject->AddComponent<PlanetSystem>();
        // Empty army tables; only the placeholder country is blacklisted.
        planet->Units() = UnitLoader({}, {});
        auto black = std::make_shared<CountryBlacklist>();
        black->SetIdentifiers({"UNDEFINED"});
        planet->Exceptor().SetLists(black, std::make_shared<CountryVoidList>());
        auto loader = std::make_shared<MeshImporterComponent>();
        loader->SetPlanetName("Test");
        loader->SetCreatePhysics(true);
        planet->Add(loader);
        planet->Add(std::make_shared<PlanetMeshFactory>());
        // The painter listens before the handler starts, so the load-time announcements repaint.
        painter = planet->Add(std::make_shared<CountryBorderPainter>());
        handler = planet->Add(std::make_shared<CountryHandler>());
        taps = planet->Add(std::make_shared<RegionTapSelector>());
        planet->Add(save ? save : std::make_shared<PlanetSaveSubject>());
        planet->Add(std::make_shared<SelectionFilter>());
        if (extra) extra();
        systems->AddSystem(systemsObject);
        systems->AddSystem(planetObject);
        planet->Initialize(*systems);
    }

    CountryBorderGroup* Border(const std::string& key) const {
        for (auto* b : planet->CountryBorders)
            if (b->Key() == key) return CountryBorderGroup::Of(b);
        return nullptr;
    }

    Engine::LogCapture log;
    Engine::Runtime runtime;
    Engine::GameObject* systemsObject = nullptr;
    SystemHandler* systems = nullptr;
    TestCamera* camera = nullptr;
    Engine::GameObject* planetObject = nullptr;
    PlanetSystem* planet = nullptr;
    CountryBorderPainter* painter = nullptr;
    CountryHandler* handler = nullptr;
    RegionTapSelector* taps = nullptr;

private:
    std::filesystem::path _previousRoot;
};

}  // namespace BordersTest
