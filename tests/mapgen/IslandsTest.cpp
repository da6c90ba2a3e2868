/*
 * Checks which islands DropSmallIslands removes from a region's mesh and that the remaining mesh
 * stays consistent. Regions are built from separate squares sized in kilometres, so their areas
 * are easy to work out. The parameterised test varies the sizes and whether the islet touches a
 * neighbour; the last test covers a region in which every island is below the limit.
 */
#include <gtest/gtest.h>

#include "MapData.h"
#include "MeshQueries.h"

using namespace MapGen;

namespace {

// Kilometres on the Earth for one unit of the planet model; dividing by it turns a length in km
// into model units.
constexpr double KmPerUnit = EarthRadiusKm / PlanetRadius;

// A square of side km with its corner at (x, y) km, on a plane at the planet's radius.
void Square(Engine::MeshData& mesh, double xKm, double yKm, double sideKm) {
    // Index of the square's first vertex, so squares can be appended to one mesh. It is also
    // stored in UV2, which lets a test tell from which square a vertex came.
    const auto base = static_cast<std::uint32_t>(mesh.Vertices.size());
    for (auto [dx, dy] : {std::pair{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}}) {
        mesh.Vertices.push_back(glm::vec3(float((xKm + dx * sideKm) / KmPerUnit), float((yKm + dy * sideKm) / KmPerUnit),
                                          float(PlanetRadius)));
        mesh.UV2.push_back({float(base), 0});
    }
    // Two triangles on one diagonal; the second square in a mesh gets 4, 5, 6 and 4, 6, 7.
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh.Indices.push_back(base + i);
}

// The sizes are side lengths, not areas: an islet of 30 is 900 km2. Each square that stays
// accounts for four kept vertices.
struct IslandCase {
    const char* what;
    double mainKm, isletKm;
    bool isletShared;
    std::size_t keptVertices;
};

class SmallIslands : public ::testing::TestWithParam<IslandCase> {};

TEST_P(SmallIslands, OnlyLoneSmallIslandsOfBigRegionsGo) {
    const auto& c = GetParam();
    Engine::MeshData mesh;
    Square(mesh, 0, 0, c.mainKm);
    // Far from the main square, so the two have no vertex in common and count as separate islands.
    Square(mesh, 1000, 1000, c.isletKm);
    KeySet shared;
    // Vertex 6 is a corner of the islet, whose vertices are 4 to 7. One shared position is enough
    // to keep the whole islet.
    if (c.isletShared) shared.insert(Bits(mesh.Vertices[6]));
    // DropSmallIslands changes the mesh in place, so the old streams are needed for the comparison
    // below.
    const auto before = mesh;
    // The limits are 2,000 km2 for an island and 20,000 km2 for the region.
    const auto kept = DropSmallIslands(mesh, shared, 2000, 20000);
    ASSERT_EQ(kept.size(), c.keptVertices) << c.what;
    ASSERT_EQ(mesh.Vertices.size(), c.keptVertices) << c.what;
    ASSERT_EQ(mesh.UV2.size(), c.keptVertices) << c.what;
    EXPECT_EQ(mesh.Indices.size(), c.keptVertices / 4 * 6) << c.what;
    // kept[i] is the old index of the vertex now at i, so positions and UV2 must both have moved
    // by the same mapping.
    for (std::size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(mesh.Vertices[i], before.Vertices[kept[i]]) << c.what;
        EXPECT_EQ(mesh.UV2[i], before.UV2[kept[i]]) << c.what;
    }
    // Indices have to be renumbered after vertices go; an old one could point past the shorter
    // list.
    for (auto i : mesh.Indices) EXPECT_LT(i, mesh.Vertices.size()) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SmallIslands,
    ::testing::Values(IslandCase{"a lone islet of 900 km2 beside 40,000 km2 goes", 200, 30, false, 4},
                      IslandCase{"an islet touching a neighbour stays", 200, 30, true, 8},
                      IslandCase{"an island of 2,500 km2 stays", 200, 50, false, 8},
                      IslandCase{"a region under 20,000 km2 keeps every islet", 100, 30, false, 8}));

TEST(SmallIslandsOnly, ARegionOfSmallIslandsKeepsItsLargest) {
    Engine::MeshData mesh;
    // Fourteen squares of 1,444 km2 and one of 1,521 make about 21,700 km2: the region is over the
    // 20,000 limit while each island is under 2,000, so without an exception nothing would be
    // left.
    for (int i = 0; i < 15; ++i) Square(mesh, i * 100.0, 0, 38 + (i == 9 ? 1 : 0));  // about 1,450 km2 each
    const auto kept = DropSmallIslands(mesh, {}, 2000, 20000);
    ASSERT_EQ(kept.size(), 4u);
    EXPECT_EQ(kept.front(), 36u);  // the tenth square's first vertex
    EXPECT_EQ(mesh.Indices.size(), 6u);
}

}  // namespace
