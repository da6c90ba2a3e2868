#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "presentation/Geometry/ConvexHull.h"
#include "presentation/Geometry/IcosahedronGenerator.h"

TEST(IcosahedronGenerator, CountsPerSubdivision) {
    struct Case {
        int passes;
        std::size_t vertices, triangles;
    };
    for (auto c : {Case{0, 12, 20}, Case{1, 42, 80}, Case{2, 162, 320}, Case{-1, 12, 20}}) {
        IcosahedronGenerator ico;
        ico.Initialize();
        ico.Subdivide(c.passes);
        EXPECT_EQ(ico.Vertices().size(), c.vertices) << c.passes;
        EXPECT_EQ(ico.Polygons().size(), c.triangles) << c.passes;
        for (const auto& v : ico.Vertices()) EXPECT_NEAR(glm::length(v), 1.0f, 1e-5f);
    }
}

TEST(IcosahedronGenerator, MidpointIsCreatedOncePerEdge) {
    IcosahedronGenerator ico;
    ico.Initialize();
    std::map<std::int64_t, int> cache;
    const int ab = ico.GetMidPointIndex(cache, 0, 11);
    EXPECT_EQ(ab, 12);
    EXPECT_EQ(ico.GetMidPointIndex(cache, 11, 0), ab);
    EXPECT_EQ(ico.Vertices().size(), 13u);
    EXPECT_NEAR(glm::length(ico.Vertices()[ab]), 1.0f, 1e-6f);
}

TEST(IcosahedronGenerator, FirstSubdivisionSplitsTheFirstTriangleInOrder) {
    IcosahedronGenerator ico;
    ico.Initialize();
    ico.Subdivide(1);
    // (0, 11, 5) becomes (a, ab, ca), (b, bc, ab), (c, ca, bc), (ab, bc, ca).
    const auto& p = ico.Polygons();
    EXPECT_EQ(p[0].vertices, (std::array<int, 3>{0, 12, 14}));
    EXPECT_EQ(p[1].vertices, (std::array<int, 3>{11, 13, 12}));
    EXPECT_EQ(p[2].vertices, (std::array<int, 3>{5, 14, 13}));
    EXPECT_EQ(p[3].vertices, (std::array<int, 3>{12, 13, 14}));
}

TEST(IcosahedronGenerator, UVsFollowLongitudeAndLatitude) {
    const auto uv = IcosahedronGenerator::GenerateUVs({{0, 1, 0}, {0, 0, 1}, {1, 0, 0}, {0, 0, 0}});
    ASSERT_EQ(uv.size(), 4u);
    EXPECT_NEAR(uv[0].y, 0.0f, 1e-6f);   // north pole
    EXPECT_NEAR(uv[1].x, 0.5f, 1e-6f);   // +z faces the middle of the texture
    EXPECT_NEAR(uv[1].y, 0.5f, 1e-6f);
    EXPECT_NEAR(uv[2].x, 0.75f, 1e-6f);  // +x is a quarter turn east
}

TEST(IcosahedronGenerator, SeamTriangleMovesExactlyOneCornerByOne) {
    // Just east of the seam u is near 0, just west of it near 1.
    const glm::vec3 east1{-0.05f, 0.0f, -1.0f}, east2{-0.05f, 0.1f, -1.0f}, west{0.05f, 0.0f, -1.0f};
    const auto plain = IcosahedronGenerator::GenerateUVs({east1, east2});  // fewer than three: no fix
    const auto single = IcosahedronGenerator::GenerateUVs({west, west, west});
    ASSERT_LT(plain[0].x, 0.5f);
    ASSERT_GT(single[0].x, 0.5f);

    // One corner above 0.5: that one moves down by exactly 1.
    const auto uv = IcosahedronGenerator::GenerateUVs({east1, east2, west});
    EXPECT_FLOAT_EQ(uv[0].x, plain[0].x);
    EXPECT_FLOAT_EQ(uv[1].x, plain[1].x);
    EXPECT_FLOAT_EQ(uv[2].x, single[0].x - 1.0f);

    // Two corners above 0.5: the first one below moves up by exactly 1.
    const auto other = IcosahedronGenerator::GenerateUVs({west, east1, west});
    EXPECT_FLOAT_EQ(other[0].x, single[0].x);
    EXPECT_FLOAT_EQ(other[1].x, plain[0].x + 1.0f);
    EXPECT_FLOAT_EQ(other[2].x, single[0].x);
}

TEST(ConvexHull, SquareWithCentreKeepsOnlyTheCorners) {
    std::vector<glm::vec2> points{{0.5f, 0.5f}, {0, 0}, {1, 1}, {0, 1}, {1, 0}};
    const auto hull = ConvexHull::ComputeConvexHull(points, false);
    ASSERT_EQ(hull.size(), 4u);
    EXPECT_EQ(hull[0], glm::vec2(0, 0));  // starts at the leftmost point
    for (auto corner : {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(1, 1), glm::vec2(0, 1)})
        EXPECT_NE(std::find(hull.begin(), hull.end(), corner), hull.end());
    EXPECT_EQ(points[0], glm::vec2(0.5f, 0.5f));  // not sorted in place
}

TEST(ConvexHull, CollinearAndRepeatedPointsAreDropped) {
    std::vector<glm::vec2> points{{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}, {1, 2}, {0, 0}, {1, 1}};
    const auto hull = ConvexHull::ComputeConvexHull(points, true);
    EXPECT_EQ(hull.size(), 4u);
    EXPECT_EQ(points.front(), glm::vec2(0, 0));  // sorted in place
    EXPECT_EQ(ConvexHull::Cross({1, 0}, {0, 1}), 1.0f);
    EXPECT_EQ(ConvexHull::Sub({3, 2}, {1, 1}), glm::vec2(2, 1));
}
