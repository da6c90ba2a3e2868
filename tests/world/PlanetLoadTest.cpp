/*
 * Loads the small test planet through the real loader and checks what a load leaves behind: border
 * objects, meshes, materials, palette and colliders. Most tests call Build and then inspect the
 * planet; those that need other settings build without initializing, change the loader and
 * initialize themselves. The BrokenContent tests work on a temporary copy of the fixture, which
 * they damage before Build, and separate faults that stop the load from those that are tolerated
 * or merely reported.
 */
#include "PlanetFixture.h"

#include <unistd.h>

#include <fstream>
#include <functional>

#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"

using namespace WorldTest;

namespace {

bool AllUv2(const ICountryBorder& border, glm::vec2 uv) {
    if (border.Meshes().empty()) return false;
    for (const auto& mesh : border.Meshes()) {
        // The size check keeps a mesh without a second UV channel from passing because there is
        // nothing to compare. The comparison below is exact, which works since quarters such as
        // 0.5 and 0.75 have no rounding.
        if (!mesh || mesh->UV2().size() != mesh->VertexCount()) return false;
        for (const auto& v : mesh->UV2())
            if (v != uv) return false;
    }
    return true;
}

}  // namespace

class PlanetLoad : public PlanetFixture {};

TEST_F(PlanetLoad, OneBorderObjectPerRegionWithTwoDetailLevels) {
    Build();
    ASSERT_TRUE(planet->Initialized);
    ASSERT_EQ(planet->Countries.size(), 4u);
    ASSERT_EQ(planet->Regions.size(), 6u);
    ASSERT_EQ(planet->CountryBorders.size(), 6u);
    auto* container = planetObject->FindChild("Borders");
    ASSERT_NE(container, nullptr);
    // Regions follow the country order, and UNDEFINED adds none, so index i means the same region
    // in Regions, CountryBorders and the fixture's rays.
    const char* order[] = {"AA-1", "AA-2", "BB-1", "BB-2", "BB-3", "CC-1"};
    for (size_t i = 0; i < 6; ++i) {
        auto* border = planet->CountryBorders[i];
        EXPECT_EQ(border->Key(), order[i]);
        EXPECT_EQ(border->Object()->Name(), order[i]);
        EXPECT_EQ(border->Object()->Parent(), container);
        ASSERT_EQ(border->Meshes().size(), 2u);
        EXPECT_GT(border->Meshes()[0]->VertexCount(), border->Meshes()[1]->VertexCount());
        EXPECT_EQ(border->Filter()->SharedMesh(), border->Meshes()[0]);  // level 0 shown
        EXPECT_NE(border->Object()->GetComponent<Engine::MeshCollider>(), nullptr);
        EXPECT_EQ(planet->Regions[i]->Key(), order[i]);
    }
    EXPECT_EQ(meshes->lastMaterial, planet->BorderMaterial);  // every border draws with it
    EXPECT_EQ(Border("BB-2")->CountryKey(), "BB");
    EXPECT_EQ(loader->PlanetMeshFilter()->Meshes().size(), 2u);
    EXPECT_EQ(planet->UVs2.size(), loader->PlanetMeshFilter()->Meshes()[0]->VertexCount());
}

TEST_F(PlanetLoad, OwnersColumnGoesIntoUv2AndThePaletteIsPointSampled) {
    Build();
    // Four countries: AA 0, UNDEFINED 1 (no regions, still a column), BB 2, CC 3.
    for (const char* key : {"BB-1", "BB-2", "BB-3"}) EXPECT_TRUE(AllUv2(*Border(key), {0.5f, 0})) << key;
    EXPECT_TRUE(AllUv2(*Border("AA-1"), {0.0f, 0}));
    EXPECT_TRUE(AllUv2(*Border("CC-1"), {0.75f, 0}));
    auto palette = planet->CountryPalette;
    ASSERT_TRUE(palette);
    EXPECT_EQ(palette->Width(), 4);
    EXPECT_EQ(palette->Filter(), Engine::FilterMode::Point);
    // The column the shader reads, round(uv2.x * N), holds the owner's colour.
    int column = int(std::lround(0.5f * 4));
    glm::vec4 c = palette->GetPixel(column, 0);
    EXPECT_NEAR(c.g, 0.8f, 0.01f);
    EXPECT_EQ(planet->BorderMaterial->GetTexture("_CountryColor"), palette);
    EXPECT_EQ(planet->SecondBorderMaterial->GetTexture("_CountryColor"), palette);
    // Two separate materials that share one palette texture, so a colour written to it shows in
    // both.
    EXPECT_NE(planet->BorderMaterial, planet->SecondBorderMaterial);
    ASSERT_EQ(loader->Materials().size(), 2u);
    // The stored meshes keep their own coordinates.
    auto stored = Engine::Mesh::Load("Planets/Test/LOD0/Borders/BB-1");
    EXPECT_EQ(stored->UV2()[0], glm::vec2(0, 0));
}

// Without authored sources the borders get the planet's own region fill, which tells
// the renderer how it draws: before other opaque materials, rims as a second pass, the
// far side left out, the centre of the sphere it lies on.
TEST_F(PlanetLoad, WithoutSourcesTheBordersAreRegionFillsThatCarryTheirPasses) {
    Build();
    for (const auto& m : {planet->BorderMaterial, planet->SecondBorderMaterial}) {
        ASSERT_TRUE(m);
        EXPECT_EQ(m->Shader(), "Planet/Border");
        EXPECT_EQ(m->RimShader(), "Planet/BorderLine");
        EXPECT_TRUE(m->CullFarSide());
        EXPECT_TRUE(m->DepthWrite());
        EXPECT_LT(m->RenderQueue(), Engine::Material::GeometryQueue);
        EXPECT_TRUE(m->Properties().HasVector("_PlanetCenter"));
        EXPECT_EQ(m->GetVector("_PlanetCenter"), glm::vec3(0));
    }
}

TEST_F(PlanetLoad, InvisibleModeCopiesTheInvisibleMaterialTwice) {
    auto invisible = std::make_shared<Engine::Material>("Invisible", "Planet/Invisible");
    Build({}, false);
    // Has to come before Initialize, where the materials are made. The ordinary sources are set as
    // well, to show that invisible mode overrides them.
    loader->SetInvisible(invisible, true);
    loader->SetMaterialSources(std::make_shared<Engine::Material>("A", "x"), std::make_shared<Engine::Material>("B", "y"));
    planet->Initialize(*systems);
    EXPECT_EQ(planet->BorderMaterial->Name(), "Invisible");
    EXPECT_EQ(planet->SecondBorderMaterial->Name(), "Invisible");
    EXPECT_NE(planet->BorderMaterial, invisible);
    // The palette goes onto the copies, so the material passed in stays unchanged and can be used
    // elsewhere.
    EXPECT_FALSE(invisible->HasProperty("_CountryColor"));
    EXPECT_TRUE(planet->SecondBorderMaterial->HasProperty("_CountryColor"));
}

TEST_F(PlanetLoad, ReloadRenamesTheOldContainerAtOnceAndDestroysItAtTheEndOfTheFrame) {
    Build();
    auto* old = planetObject->FindChild("Borders");
    // A second load on a planet that already has borders. The old container lives until the frame
    // ends, so it must give up its name at once, or a lookup of "Borders" could find the outdated
    // one.
    ASSERT_TRUE(loader->Load(*planet));
    EXPECT_EQ(old->Name(), "Borders_TO_REMOVE");
    auto* fresh = planetObject->FindChild("Borders");
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, old);
    EXPECT_EQ(planetObject->ChildCount(), 2u);
    runtime.Step(0.016);
    EXPECT_EQ(planetObject->ChildCount(), 1u);
    EXPECT_EQ(planetObject->FindChild("Borders_TO_REMOVE"), nullptr);
    // Six and not twelve: the reload replaces the list instead of adding to it.
    EXPECT_EQ(planet->CountryBorders.size(), 6u);
}

TEST_F(PlanetLoad, BorderCollidersArePickable) {
    Build();
    for (int i = 0; i < 6; ++i) {
        auto hit = Engine::Physics::Raycast(RayOnto(i), 50.0f);
        ASSERT_TRUE(hit) << i;
        // The border component sits on the object that was hit, so a pick leads to the region
        // without a search through its parents.
        auto* border = hit->GetComponent<ICountryBorder>();
        ASSERT_NE(border, nullptr);
        EXPECT_EQ(border, planet->CountryBorders[size_t(i)]);
    }
}

TEST_F(PlanetLoad, StartCountriesAreFreshCopies) {
    Build();
    // Each call builds new countries, so changes made to the planet's own during play don't reach
    // the starting state. Index 2 is BB with its three regions.
    auto a = loader->StartCountries(), b = loader->StartCountries();
    EXPECT_NE(a[0], b[0]);
    EXPECT_NE(a[0], planet->Countries[0]);
    EXPECT_EQ(a[2]->Regions().size(), 3u);
}

TEST_F(PlanetLoad, AnEmptyComponentListLeavesThePlanetUnset) {
    auto* o = runtime.CreateObject("Empty");
    auto* empty = o->AddComponent<PlanetSystem>();
    auto* h = o->AddComponent<SystemHandler>();
    empty->Initialize(*h);
    EXPECT_FALSE(empty->Initialized);
    EXPECT_TRUE(empty->Countries.empty());
    EXPECT_TRUE(empty->CountryBorders.empty());
}

TEST_F(PlanetLoad, APlanetWithoutAMeshFactoryStopsTheLoad) {
    // Only the systems object is wanted from Build; the fixture planet stays unloaded, so the
    // logged error comes from the bare planet.
    Build({}, false);
    auto* o = runtime.CreateObject("Bare");
    auto* bare = o->AddComponent<PlanetSystem>();
    auto l = std::make_shared<MeshImporterComponent>();
    l->SetPlanetName("Test");
    bare->Add(l);
    bare->Initialize(*systems);
    EXPECT_FALSE(bare->Initialized);
    EXPECT_TRUE(bare->Countries.empty());
    // The load stops before it creates a container, so no half-built planet remains.
    EXPECT_EQ(o->FindChild("Borders"), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "mesh factory"));
}

// Content that breaks the loader's rules, made from a copy of the fixture.
class BrokenContent : public PlanetFixture {
protected:
    void SetUp() override {
        PlanetFixture::SetUp();
        // The process id keeps test processes that run side by side out of each other's folder,
        // and the removal clears what an earlier process with the same id may have left.
        dir = std::filesystem::temp_directory_path() / ("orb_world_content_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::copy(FixtureRoot(), dir, std::filesystem::copy_options::recursive);
        Engine::Assets::SetRoot(dir);
    }
    void TearDown() override {
        // The base call afterwards restores the root and clears the cache, so damaged assets don't
        // carry over into the next test.
        std::filesystem::remove_all(dir);
        PlanetFixture::TearDown();
    }
    // Call it before Build, since the file is read during the load.
    void EditCountries(const std::function<void(Engine::Json&)>& edit) {
        auto path = dir / "Planets/Test/LOD0/CountriesData.json";
        std::ifstream in(path);
        Engine::Json j = Engine::Json::parse(in);
        // The input is closed before the same path is opened for writing; the temporary output
        // stream flushes and closes at the end of its statement.
        in.close();
        edit(j);
        std::ofstream(path) << j.dump();
    }
    std::filesystem::path dir;
};

TEST_F(BrokenContent, ARegionWithoutABorderMeshStopsTheLoadNamingRegionAndFolder) {
    std::filesystem::remove(dir / "Planets/Test/LOD0/Borders/BB-2.mesh");
    Build();
    EXPECT_FALSE(planet->Initialized);
    // The other five regions have their meshes, yet no border is kept: one gap rejects the whole
    // load, with a single error.
    EXPECT_TRUE(planet->CountryBorders.empty());
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("BB-2"));
    EXPECT_TRUE(log.Contains("Planets/Test/LOD0/Borders"));
}

TEST_F(BrokenContent, MismatchedDetailLevelsStopTheLoad) {
    // Here the second level still has its other meshes, so a missing one is an error, unlike the
    // completely empty level tested next.
    std::filesystem::remove(dir / "Planets/Test/LOD1/Borders/CC-1.mesh");
    Build();
    EXPECT_FALSE(planet->Initialized);
    EXPECT_TRUE(log.Contains("CC-1"));
    EXPECT_TRUE(log.Contains("Planets/Test/LOD1/Borders"));
}

TEST_F(BrokenContent, AnEmptyLaterLevelIsNoError) {
    for (const auto& f : std::filesystem::directory_iterator(dir / "Planets/Test/LOD1/Borders")) std::filesystem::remove(f.path());
    Build();
    EXPECT_TRUE(planet->Initialized);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
    EXPECT_EQ(Border("AA-1")->Meshes().size(), 2u);
    // The empty level keeps its slot as a null mesh, so indices still match detail levels and code
    // that reads Meshes() must check for null.
    EXPECT_EQ(Border("AA-1")->Meshes()[1], nullptr);
}

TEST_F(BrokenContent, ABadMiddlePositionStopsTheLoad) {
    // The value is a string because JSON has no number for NaN. Country 0, region 1 is AA-2, the
    // key the error has to name.
    EditCountries([](Engine::Json& j) { j["_countries"][0]["_countryRegions"][1]["_middlePosition"]["x"] = "NaN"; });
    Build();
    EXPECT_FALSE(planet->Initialized);
    EXPECT_TRUE(log.Contains("AA-2"));
    EXPECT_TRUE(log.Contains("CountriesData"));
}

TEST_F(BrokenContent, AMissingPlaceholderCountryIsReportedAtLoad) {
    // Index 1 is UNDEFINED. The installed blacklist still names it, so the load completes but logs
    // an error.
    EditCountries([](Engine::Json& j) { j["_countries"].erase(1); });
    Build();
    EXPECT_TRUE(planet->Initialized);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "UNDEFINED"));
}
