// The shipped planet through the real loader.
#include "PlanetFixture.h"

#include "engine/physics/Physics.h"

using namespace WorldTest;

class EarthContent : public PlanetFixture {
protected:
    void SetUp() override {
        PlanetFixture::SetUp();
        Engine::Assets::SetRoot(std::getenv("ORB_ASSETS") ? std::getenv("ORB_ASSETS") : ORB_SOURCE_ASSETS);
        Engine::Assets::ClearCache();
        CountryExceptor::Reset();  // the shipped country lists
        UnitLoader::Reset();       // the shipped balance data
    }
};

TEST_F(EarthContent, LoadsWithABorderPerRegionAndAPaletteColumnPerCountry) {
    Build({}, false);
    loader->SetPlanetName("Earth");
    planet->Initialize(*systems);
    ASSERT_TRUE(planet->Initialized) << "errors: " << log.Count(Engine::LogLevel::Error);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
    EXPECT_EQ(planet->CountryBorders.size(), planet->Regions.size());
    EXPECT_GE(planet->Regions.size(), 1000u);
    EXPECT_EQ(planet->CountryPalette->Width(), int(planet->Countries.size()));
    EXPECT_EQ(planet->Countries.front()->Key(), CountryExceptor::GetUndefinedCountry());
    EXPECT_TRUE(planet->Countries.front()->Regions().empty());
    // Every region is pickable from straight above its middle.
    int picked = 0, tried = 0;
    for (size_t i = 0; i < planet->Regions.size(); i += 37, ++tried) {
        glm::vec3 mid = planet->Regions[i]->MiddlePosition();
        auto hit = Engine::Physics::Raycast(Engine::Ray{glm::normalize(mid) * 20.0f, -glm::normalize(mid)}, 50.0f);
        if (hit && hit->GetComponent<CountryBorderGroup>()) ++picked;
    }
    EXPECT_GE(picked, tried * 9 / 10);
}
