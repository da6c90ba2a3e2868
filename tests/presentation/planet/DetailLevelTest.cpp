// Detail by zoom band: the mesh level of the planet and its borders, and the border
// material picked by band, graphics setting and selection filters.
#include <gtest/gtest.h>

#include "BordersFixture.h"
#include "presentation/Planet/MaterialLODController.h"
#include "presentation/Planet/PlanetLODController.h"
#include "presentation/Planet/SelectionBorderMaterialController.h"
#include "presentation/Planet/SettingMaterialHandler.h"
#include "engine/app/Application.h"
#include "engine/io/DataDirectory.h"
#include "framework/Settings/SettingsSystem.h"
#include "support/TempDir.h"

using namespace BordersTest;

namespace {

// A band's position in levels is its mesh level. The fields level and shown differ once that
// position passes the planet's last mesh: in A, B, C, B the band B gives level 3, but with two
// meshes level 1 is on show.
struct LevelCase {
    std::vector<std::string> levels;
    std::string band;
    int level;  // the level the band selects
    int shown;  // the level on show with the planet's two levels
};

class DetailLevels : public BordersFixture, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(DetailLevels, TheLastPositionNamingTheBandPicksTheLevelOfThePlanetAndEveryBorder) {
    const auto& c = GetParam();
    std::shared_ptr<PlanetLODController> lod;
    // The controller gets its levels inside the extra step, before Build initializes the planet.
    // The shared pointer stays outside so the test can call it afterwards.
    Build(nullptr, [&] {
        lod = std::make_shared<PlanetLODController>();
        lod->SetLodLevels(c.levels);
        planet->Add(lod);
    });
    // This is the level before it is limited to the meshes at hand. A band not in the list, such
    // as Close in the third case, gives 0.
    EXPECT_EQ(lod->LevelOf(c.band), c.level);
    // Start from the other level, so a switch that does nothing shows.
    lod->CameraStateChanged(c.shown == 0 ? c.levels.back() : "none");
    // The call above has put the opposite mesh on show: the last listed band gives mesh 1 when 0
    // is expected, and the unlisted "none" gives mesh 0 when 1 is expected. This call therefore
    // has to change the mesh in every case.
    lod->CameraStateChanged(c.band);
    MeshImporterComponent* loader = nullptr;
    ASSERT_TRUE(planet->TryGetEntityComponent(loader) && loader);
    auto* main = loader->PlanetMeshFilter();
    ASSERT_NE(main, nullptr);
    // With exactly two meshes, indexing by shown, which is 0 or 1, stays in range.
    ASSERT_EQ(main->Meshes().size(), 2u);
    EXPECT_EQ(main->Filter()->SharedMesh(), main->Meshes()[size_t(c.shown)]);
    ASSERT_FALSE(planet->CountryBorders.empty());
    for (auto* border : planet->CountryBorders) {
        // Without this a missing mesh would compare equal to an empty filter and the next check
        // would pass on two nulls.
        ASSERT_NE(border->Meshes()[size_t(c.shown)], nullptr) << border->Key();
        EXPECT_EQ(border->Filter()->SharedMesh(), border->Meshes()[size_t(c.shown)]) << border->Key();
    }
}

INSTANTIATE_TEST_SUITE_P(Bands, DetailLevels,
                         ::testing::Values(LevelCase{{"Regions", "Planet"}, "Planet", 1, 1},
                                           LevelCase{{"Regions", "Planet"}, "Regions", 0, 0},
                                           LevelCase{{"Regions", "Planet"}, "Close", 0, 0},
                                           // Named twice: the later position wins; past the planet's
                                           // levels it shows the coarsest.
                                           LevelCase{{"A", "B", "C", "B"}, "B", 3, 1},
                                           LevelCase{{"Regions", "Planet", "Countries"}, "Countries", 2, 1}));

// A filter listing BB-1 with its own material.
class OneRegionFilter : public BaseFilter {
public:
    explicit OneRegionFilter(std::shared_ptr<Engine::Material> m) : _material(std::move(m)) {}
    // Check accepts everything, so the limit to BB-1 comes from GetRegions alone.
    bool Check(const std::string&, const std::string&, SystemHandler*) override { return true; }
    std::optional<std::vector<std::string>> GetRegions(SystemHandler*) override { return std::vector<std::string>{"BB-1"}; }
    std::shared_ptr<Engine::Material> GetBorderMaterial() override { return _material; }

private:
    std::shared_ptr<Engine::Material> _material;
};

// Both controllers are added in the extra step, so they take part in the planet's initialization.
// One takes the graphics setting and the other the band, and the tests change either to see which
// material the borders end up with.
class BorderMaterials : public BordersFixture {
protected:
    void SetUp() override {
        BordersFixture::SetUp();
        Build(nullptr, [&] {
            materials = planet->Add(std::make_shared<SelectionBorderMaterialController>());
            auto m = std::make_shared<MaterialLODController>();
            // Regions and Close are the near bands, where rims are drawn; Planet and Countries are
            // not listed and count as far.
            m->SetMaterialLodLevels({"Regions", "Close"});
            bands = planet->Add(m);
        });
    }
    // Materials are compared as pointers, so equal means the same object and not just the same
    // look.
    const std::shared_ptr<Engine::Material>& Of(const std::string& key) { return Border(key)->Renderers[0]->SharedMaterial(); }

    SelectionBorderMaterialController* materials = nullptr;
    MaterialLODController* bands = nullptr;
};

TEST_F(BorderMaterials, FarBandsDrawTheDefaultWithoutRimsAndNearBandsWithThem) {
    struct Case {
        bool graphics;
        std::string band;
        bool rims;
        const char* source;  // the planet material the default is made from
    };
    // The cases run in turn on one planet, so each starts from the state the last one left.
    // Together they cover both settings with a near and a far band.
    for (const auto& c : {Case{true, "Regions", true, "Border"}, Case{true, "Planet", false, "Border"},
                          Case{false, "Close", true, "SecondBorder"}, Case{false, "Countries", false, "SecondBorder"}}) {
        SCOPED_TRACE(c.band + (c.graphics ? " on" : " off"));
        materials->SettingsChanged(c.graphics);
        bands->CameraStateChanged(c.band);
        const auto& source = c.graphics ? planet->BorderMaterial : planet->SecondBorderMaterial;
        ASSERT_TRUE(source);
        // If the source had no rim shader, the far cases would pass without any rim having been
        // taken away.
        ASSERT_FALSE(source->RimShader().empty());
        for (auto* border : planet->CountryBorders) {
            const auto& m = CountryBorderGroup::Of(border)->Renderers[0]->SharedMaterial();
            ASSERT_TRUE(m) << border->Key();
            EXPECT_EQ(m->RimShader().empty(), !c.rims) << border->Key();
            EXPECT_EQ(m->Shader(), source->Shader()) << border->Key();
            if (c.rims) {
                // Near bands use the planet's own material object. Far bands must use another one,
                // since the source keeps its rim shader while the border's material has none.
                EXPECT_EQ(m, source) << border->Key();
            }
        }
        EXPECT_EQ(materials->DefaultMaterial(), Of("AA-1"));
        EXPECT_EQ(std::string(c.source), source->Name());
    }
}

TEST_F(BorderMaterials, AFiltersMaterialSurvivesBandAndSettingChanges) {
    // The checks below go by name and colour and not by pointer, so they hold whether the border
    // wears this object or a copy of it.
    auto red = std::make_shared<Engine::Material>("Red", "Planet/Border");
    red->SetColor("_Color", {1, 0, 0, 1});
    red->SetRimShader("Planet/BorderLine");
    SelectionFilter::Of(*planet)->AddFilter(std::make_shared<OneRegionFilter>(red));
    bands->CameraStateChanged("Regions");
    EXPECT_EQ(Of("BB-1")->Name(), "Red");
    for (const char* band : {"Planet", "Close", "Countries"}) {
        bands->CameraStateChanged(band);
        // The setting is on for Close only, so the loop passes through far and off, near and on,
        // then far and off again.
        materials->SettingsChanged(std::string(band) == "Close");
        SCOPED_TRACE(band);
        EXPECT_EQ(Of("BB-1")->Name(), "Red");
        EXPECT_EQ(Of("BB-1")->GetColor("_Color"), glm::vec4(1, 0, 0, 1));
        EXPECT_EQ(Of("BB-2"), materials->DefaultMaterial());
        EXPECT_NE(Of("BB-2")->Name(), "Red");
    }
    // Leaving the filter gives the region the default again.
    SelectionFilter::Of(*planet)->RemoveFilter<OneRegionFilter>();
    // Removing the filter is enough by itself: no band or setting change follows before the
    // default is back.
    EXPECT_EQ(Of("BB-1"), materials->DefaultMaterial());
}

}  // namespace

namespace {

// The graphics switch through the settings system: the border material and the frame-rate
// target follow it together.
class GraphicsSetting : public BordersFixture {
protected:
    void SetUp() override {
        // The data directory is set before anything is built, so the settings system works on an
        // empty temporary folder and finds no stored value.
        Engine::DataDirectory::Set(data.Path());
        BordersFixture::SetUp();
        Build(nullptr, [&] {
            auto* settingsObject = runtime.CreateObject("Settings");
            settings = settingsObject->AddComponent<TQ::Settings::SettingsSystem>();
            // The settings system is registered before the two components are added and before
            // Build initializes the planet, so it is there when they start.
            systems->AddSystem(settingsObject);
            // As the scene names them.
            auto& types = Engine::TypeRegistry::Instance();
            materials = planet->Add(std::shared_ptr<SelectionBorderMaterialController>(types.CreateAs<SelectionBorderMaterialController>(
                "TQ.Gameplay.Planet.SelectionBorderMaterialController", {{"_graphicSetting", "Graphics"}})));
            frameRate = planet->Add(std::shared_ptr<SettingMaterialHandler>(types.CreateAs<SettingMaterialHandler>(
                "TQ.Gameplay.Planet.SettingMaterialHandler",
                {{"settingType", "Graphics"}, {"_minTargetFrameRate", 45}, {"_maxTargetFrameRate", 60}})));
            // A failed assertion leaves only this lambda and Build carries on, but a fatal failure
            // during SetUp still keeps the test body from running.
            ASSERT_TRUE(materials && frameRate);
        });
    }
    void Switch(const std::string& key, bool on) {
        // The value is stored before the event is raised, because the event carries only the key
        // and a listener has to read the value back.
        settings->Save({{key, on}});
        settings->OnValueChanged.Invoke(key);
    }
    const std::shared_ptr<Engine::Material>& Of(const std::string& key) { return Border(key)->Renderers[0]->SharedMaterial(); }

    TestSupport::TempDir data{"orb-graphics-setting"};
    TQ::Settings::SettingsSystem* settings = nullptr;
    SelectionBorderMaterialController* materials = nullptr;
    SettingMaterialHandler* frameRate = nullptr;
};

TEST_F(GraphicsSetting, OnGivesTheBorderMaterialAndSixtyOffTheSecondMaterialAndFortyFive) {
    // Nothing stored: on.
    EXPECT_EQ(Engine::Application::TargetFrameRate(), 60);
    // No band has been announced yet, and the borders already hold the planet's own material.
    EXPECT_EQ(Of("AA-1"), planet->BorderMaterial);
    Switch("Graphics", false);
    EXPECT_EQ(Engine::Application::TargetFrameRate(), 45);
    for (auto* border : planet->CountryBorders)
        EXPECT_EQ(CountryBorderGroup::Of(border)->Renderers[0]->SharedMaterial(), planet->SecondBorderMaterial) << border->Key();
    // Another switch leaves both alone.
    settings->Save({{"Graphics", true}});
    // Graphics is stored as on again, but the key announced is Sound, so the target stays at 45
    // and the second material stays in use. Storing a value changes nothing until its own key is
    // announced.
    settings->OnValueChanged.Invoke("Sound");
    EXPECT_EQ(Engine::Application::TargetFrameRate(), 45);
    EXPECT_EQ(Of("BB-2"), planet->SecondBorderMaterial);
    Switch("Graphics", true);
    EXPECT_EQ(Engine::Application::TargetFrameRate(), 60);
    EXPECT_EQ(Of("BB-2"), planet->BorderMaterial);
}

TEST(FrameRateTarget, AFrameShorterThanTheTargetWaitsOutTheRest) {
    // The target is shared by the whole process, so it is put back at the end for the tests that
    // follow.
    int before = Engine::Application::TargetFrameRate();
    Engine::Application::SetTargetFrameRate(50);
    // At 50 frames a second a frame lasts 0.02 s, so one that took 0.005 s waits 0.015 s. A frame
    // of 0.02 s or longer waits 0 and never a negative time.
    EXPECT_NEAR(Engine::Application::FrameWait(0.005), 0.015, 1e-9);
    EXPECT_EQ(Engine::Application::FrameWait(0.02), 0.0);
    EXPECT_EQ(Engine::Application::FrameWait(0.1), 0.0);
    // A target of 0 means no limit, so even a very short frame does not wait. A negative target is
    // kept as 0.
    Engine::Application::SetTargetFrameRate(0);
    EXPECT_EQ(Engine::Application::FrameWait(0.001), 0.0);
    Engine::Application::SetTargetFrameRate(-5);
    EXPECT_EQ(Engine::Application::TargetFrameRate(), 0);
    Engine::Application::SetTargetFrameRate(before);
}

}  // namespace
