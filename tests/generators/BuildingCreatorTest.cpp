/*
 * Checks how BuildingCreatorComponent chooses the buildings of a region and where it stands them.
 * Ordinary buildings share a ring around a centre near the region's middle, scaled by the border
 * mesh, and factories borrow the spots of those buildings. Some tests place a single region by
 * passing it with its border, others run over the whole planet with masks. Placement has to come
 * before the factories are added, since these copy transforms that already exist.
 */
#include <glm/gtc/quaternion.hpp>

#include <cmath>

#include "GeneratorFixture.h"
#include "world/Generation/BuildingCreatorComponent.h"
#include "world/Generation/MaskSampling.h"
#include "world/Countries/TransformData.h"

namespace GeneratorTest {
namespace {

class BuildingCreatorTest : public GeneratorFixture {
protected:
    // Puts bare buildings straight into the list, so they have no transform until the creator
    // places them.
    void AddBuildings(Region& region, std::initializer_list<const char*> keys) {
        for (const char* k : keys) region.Buildings().push_back(std::make_shared<Building>(k));
    }
    // Catches NaN as well as infinity, which a normalised zero vector would leave behind.
    static bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
};

// Ring positions in the frame the ring is laid in: facing the middle, -x as up.
glm::vec3 InRing(const glm::vec3& p, const glm::vec3& centre, const glm::vec3& middle) {
    // Taking off the centre and undoing the rotation leaves x and y in the plane of the ring and z
    // along the surface normal, so a point on the ring has z 0.
    return glm::inverse(MaskSampling::Facing(glm::normalize(middle), {-1, 0, 0})) * (p - centre);
}

TEST_F(BuildingCreatorTest, FourBuildingsSitAQuarterTurnApartOnTheRing) {
    // With 12 outline vertices the ring centres on the middle position, from 13 on the nearest vertex.
    for (int count : {12, 13}) {
        const glm::vec3 middle = glm::normalize(glm::vec3(1, 2, 3)) * 5.0f;
        auto vertices = Circle(middle, count, 0.2f);
        // Halving its distance makes vertex 3 the clear nearest one. On an even circle they would
        // all be about equally far, and the expected centre for 13 vertices would be a matter of
        // rounding.
        vertices[3] = middle + 0.5f * (vertices[3] - middle);  // the one nearest to the middle
        auto region = AddRegion("R" + std::to_string(count), middle, vertices);
        AddBuildings(*region, {"TOWN_HALL", "FARM", "MINE", "BARRACKS"});
        BuildingCreatorComponent creator;
        // A limit far above the size of this circle, so the scale comes from the mesh and not from
        // the cap.
        creator.SetMaxScale(10.0f);
        auto* border = planet->CountryBorders.back();
        ASSERT_TRUE(creator.UpdateTransformData(*region, *border));

        const float s = creator.RegionScale(*border->Meshes()[0]);
        EXPECT_GT(s, 0.15f);  // half the largest extent of the tilted circle
        const glm::vec3 centre = count >= 13 ? vertices[3] : middle;
        // The ring's radius is 0.3 of the region's scale: a scale of 0.2 gives 0.06, which puts
        // the second building at (0, -0.06, 0). The place in the list decides the angle.
        const float r = 0.3f * s;
        const glm::vec3 expected[] = {{r, 0, 0}, {0, -r, 0}, {-r, 0, 0}, {0, r, 0}};  // 0, -90, -180, -270 degrees
        for (size_t i = 0; i < 4; ++i) {
            const auto& t = region->Buildings()[i]->GetTransformData();
            ASSERT_TRUE(t);
            glm::vec3 local = InRing(t->Position, centre, middle);
            EXPECT_NEAR(local.x, expected[i].x, 1e-4f) << count << " vertices, building " << i;
            EXPECT_NEAR(local.y, expected[i].y, 1e-4f) << count << " vertices, building " << i;
            EXPECT_NEAR(local.z, 0.0f, 1e-4f);
            EXPECT_EQ(t->Scale, glm::vec3(s));
        }
    }
}

TEST_F(BuildingCreatorTest, AMeshWithoutVerticesLeavesThePlacementsAlone) {
    auto region = AddRegion("R", {0, 0, 5}, {});
    AddBuildings(*region, {"FARM"});
    BuildingCreatorComponent creator;
    // The false return reports that nothing was placed, and the building must still be without a
    // transform afterwards.
    EXPECT_FALSE(creator.UpdateTransformData(*region, *planet->CountryBorders.back()));
    EXPECT_FALSE(region->Buildings()[0]->GetTransformData());
}

TEST_F(BuildingCreatorTest, FacingNeverDegeneratesAtThePoles) {
    // The surface normal at a pole is parallel to the world up direction.
    for (glm::vec3 middle : {glm::vec3(0, 5, 0), glm::vec3(0, -5, 0), glm::vec3(5, 0, 0), glm::vec3(1, 2, -3)}) {
        // The key repeats on each pass, which does no harm here because the region and its border
        // are handed over directly.
        auto region = AddRegion("P", middle, Circle(middle, 20, 0.2f));
        AddBuildings(*region, {"TOWN_HALL", "FARM", "MINE"});
        BuildingCreatorComponent creator;
        ASSERT_TRUE(creator.UpdateTransformData(*region, *planet->CountryBorders.back()));
        const glm::vec3 n = glm::normalize(middle);
        for (const auto& b : region->Buildings()) {
            const auto& t = *b->GetTransformData();
            ASSERT_TRUE(Finite(t.Position) && Finite(t.Rotation)) << middle.x << "," << middle.y << "," << middle.z;
            // Stored angles are degrees from 0 up to but not including 360, so a negative angle
            // has to be wrapped.
            for (int k = 0; k < 3; ++k) EXPECT_TRUE(t.Rotation[k] >= 0.0f && t.Rotation[k] < 360.0f);
            // Rebuilds the rotation from the stored degrees, as glm takes Euler angles in radians.
            // Its forward axis must point along the surface normal; a dot product within 1e-4 of 1
            // allows a tilt of about 0.8 degrees.
            glm::vec3 forward = glm::quat(glm::radians(t.Rotation)) * glm::vec3(0, 0, 1);
            EXPECT_NEAR(glm::dot(forward, n), 1.0f, 1e-4f);
        }
        // Three distinct spots: the ring did not collapse.
        const auto& b = region->Buildings();
        EXPECT_GT(glm::distance(b[0]->GetTransformData()->Position, b[1]->GetTransformData()->Position), 1e-3f);
        EXPECT_GT(glm::distance(b[1]->GetTransformData()->Position, b[2]->GetTransformData()->Position), 1e-3f);
    }
}

TEST_F(BuildingCreatorTest, FactoriesComeFromMasksAndStandOnTheOtherBuildingsSpots) {
    const glm::vec3 middle(0, 0, 5);
    auto region = AddRegion("R", middle, Circle(middle, 8, 0.3f));
    AddBuildings(*region, {"TOWN_HALL", "FARM"});
    BuildingCreatorComponent creator;
    // Must run first: the town hall and the farm need their transforms before the factories can
    // take them over.
    creator.UpdateTransformData(*region, *planet->CountryBorders.back());
    auto black = Solid(0, 0, 0);
    creator.SetBuildingData({{black, "BARRACKS"}, {black, "TANK_FACTORY"}, {black, "AIRFIELD"}, {Solid(255, 255, 255), "MINE"}});
    creator.UpdateFactoriesTypes(*planet);

    const auto& list = region->Buildings();
    ASSERT_EQ(list.size(), 5u);  // the white mine mask adds nothing
    EXPECT_EQ(list[2]->Key(), "BARRACKS");
    // Factories go through the other buildings in order: the first takes the town hall's spot, the
    // second the farm's. With two spots for three factories, the last starts again at the first
    // with an offset.
    EXPECT_EQ(*list[2]->GetTransformData(), *list[0]->GetTransformData());
    EXPECT_EQ(*list[3]->GetTransformData(), *list[1]->GetTransformData());
    // The third factory stands half a unit beside the first other building, in its frame.
    const auto& anchor = *list[0]->GetTransformData();
    const auto& third = *list[4]->GetTransformData();
    // Undoes the anchor's rotation and scale, so the offset reads in the anchor's own units: at a
    // scale of 0.3, half a unit is 0.15 on the planet. Only its length is checked, not its
    // direction, and z 0 keeps it level with the anchor.
    glm::vec3 local = glm::inverse(glm::quat(glm::radians(anchor.Rotation))) * (third.Position - anchor.Position) / anchor.Scale;
    EXPECT_NEAR(glm::length(glm::vec2(local)), 0.5f, 1e-3f);
    EXPECT_NEAR(local.z, 0.0f, 1e-3f);
    EXPECT_EQ(third.Scale, anchor.Scale);
}

TEST_F(BuildingCreatorTest, GenerateBuildingsGivesTheAllRegionsTypeAndReadsMasks) {
    // On the two-pixel mask below, u 0.9 falls on the white half and 0.1 on the black one, so only
    // WEST gets the farm.
    auto east = AddRegion("EAST", {0, 0, 5}, Circle({0, 0, 5}, 6, 0.2f), {0.9f, 0.5f});
    auto west = AddRegion("WEST", {5, 0, 0}, Circle({5, 0, 0}, 6, 0.2f), {0.1f, 0.5f});
    AddBuildings(*east, {"MINE"});
    auto mask = std::make_shared<Engine::Texture2D>(2, 1, std::vector<std::uint8_t>{0, 0, 0, 255, 255, 255, 255, 255});
    BuildingCreatorComponent creator;
    creator.SetDefaultLevel(2);
    creator.SetAllRegionsBuilding(true, "TOWN_HALL");
    creator.SetBuildingData({{mask, "FARM"}});
    creator.GenerateBuildings(*planet);
    ASSERT_EQ(east->Buildings().size(), 1u);  // the old mine is gone
    EXPECT_EQ(east->Buildings()[0]->Key(), "TOWN_HALL");
    ASSERT_EQ(west->Buildings().size(), 2u);
    // The type from the mask comes before the one given to all regions.
    EXPECT_EQ(west->Buildings()[0]->Key(), "FARM");
    EXPECT_EQ(west->Buildings()[0]->Level(), 2);
    // GenerateBuildings places what it creates, with no separate UpdateTransformData call.
    for (const auto& b : west->Buildings()) EXPECT_TRUE(b->GetTransformData());
}

TEST_F(BuildingCreatorTest, RemoveNoMapBuildingsKeepsTheGrailType) {
    auto region = AddRegion("R", {0, 0, 5}, Circle({0, 0, 5}, 6, 0.2f));
    AddBuildings(*region, {"TOWN_HALL", "FARM", "MINE"});
    BuildingCreatorComponent creator;
    creator.SetGrailBuilding("TOWN_HALL");
    // The town hall has no mask here and stays only as the grail type. The farm stays because its
    // mask is black at the region, and the mine goes because its mask is white.
    creator.SetBuildingData({{Solid(0, 0, 0), "FARM"}, {Solid(255, 255, 255), "MINE"}});
    creator.RemoveNoMapBuildings(*planet);
    ASSERT_EQ(region->Buildings().size(), 2u);
    EXPECT_EQ(region->Buildings()[0]->Key(), "TOWN_HALL");
    EXPECT_EQ(region->Buildings()[1]->Key(), "FARM");
}

}  // namespace
}  // namespace GeneratorTest
