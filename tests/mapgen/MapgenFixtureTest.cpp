/*
 * Follows three small units from a GeoJSON file through the steps that turn them into regions. The
 * loader gives clean rings, Topology cuts these into arcs with an owner on one or both sides,
 * OutlineWalker joins arcs back into region outlines, and MergePlan decides which units form a
 * region and under what key. Units are referred to by their index in the loaded list throughout, 0
 * and 1 for the squares and 2 for the island, so their order in the fixture matters.
 */
#include <gtest/gtest.h>

#include "MergePlan.h"
#include "OutlineWalker.h"
#include "SourceLoader.h"
#include "Topology.h"

using namespace MapGen;

namespace {

// Two squares sharing the edge lon = 1 (the eastern one a little larger, drawn
// clockwise) and a small island away from both, all of one country.
std::vector<SourceUnit> Fixture() { return SourceLoader::FromFile(std::string(ORB_TEST_DATA) + "/fixture.geojson"); }

// Measures only the first polygon, which is enough here because each fixture unit has exactly one.
std::vector<double> Areas(const std::vector<SourceUnit>& units) {
    std::vector<double> out;
    for (const auto& u : units) out.push_back(PolygonAreaKm2(u.polygons[0]));
    return out;
}

}  // namespace

TEST(MapgenFixture, LoaderCleansRingsAndKeysUnits) {
    const auto units = Fixture();
    ASSERT_EQ(units.size(), 3u);
    for (const auto& u : units) {
        ASSERT_EQ(u.polygons.size(), 1u);
        EXPECT_EQ(u.polygons[0][0].size(), 4u) << "closing point dropped";
        EXPECT_GT(SignedArea(u.polygons[0][0]), 0) << u.adm1Code << " made counter-clockwise";
    }
    EXPECT_EQ(units[0].names.at("de"), "Westen");
    EXPECT_EQ(MergePlan::UnitKeys(units), (std::vector<std::string>{"XA-A", "XA-B", "XAA-3"}));
}

TEST(MapgenFixture, SharedEdgeBecomesOneArcBetweenTwoOwners) {
    const auto units = Fixture();
    const Topology topo = Topology::Build(units);
    EXPECT_TRUE(topo.errors.empty());
    // Two squares of four corners share two of them, making six, and the island adds four.
    EXPECT_EQ(topo.points.size(), 10u);
    ASSERT_EQ(topo.arcs.size(), 4u);  // two coasts, the shared border, the island
    int shared = 0, closed = 0;
    for (const auto& arc : topo.arcs) {
        // A negative right side means no unit lies there, so only the border between the squares
        // passes. Which square is on the left is left open, hence min and max.
        if (arc.right >= 0) {
            ++shared;
            EXPECT_EQ(std::min(arc.left, arc.right), 0);
            EXPECT_EQ(std::max(arc.left, arc.right), 1);
            EXPECT_EQ(arc.vertices.size(), 2u);
        }
        if (arc.Closed()) {
            ++closed;
            EXPECT_EQ(arc.left, 2);
            // A closed arc repeats its first vertex at the end: four corners and one more.
            EXPECT_EQ(arc.vertices.size(), 5u);
        }
    }
    EXPECT_EQ(shared, 1);
    EXPECT_EQ(closed, 1);
    // Only the squares touch, so there is one entry, keyed with the smaller index first. Its value
    // is the border's length in km, here one degree of latitude.
    ASSERT_EQ(topo.adjacency.size(), 1u);
    EXPECT_NEAR(topo.adjacency.at({0, 1}), DistanceKm({1, 0}, {1, 1}), 1e-9);
    EXPECT_NEAR(topo.adjacency.at({0, 1}), 111.2, 0.1);
}

TEST(MapgenFixture, EdgeWithThreeOwnersIsAnError) {
    auto units = Fixture();
    // The first square has four edges. Copying it gives the shared border a third owner and lays a
    // second owner on the same side of the three coast edges, hence one error of the first kind
    // and three of the second.
    units.push_back(units[0]);  // a second unit drawn over the first one
    units.back().adm1Code = "XAA-9";
    const Topology topo = Topology::Build(units);
    // The copy's coasts overlap the original; the shared border has three owners.
    int owners = 0, overlaps = 0;
    for (const auto& e : topo.errors) {
        // Adds 1 for each message that contains the text.
        owners += e.find("3 owners") != std::string::npos;
        overlaps += e.find("overlap") != std::string::npos;
    }
    EXPECT_EQ(owners, 1);
    EXPECT_EQ(overlaps, 3);
}

TEST(MapgenFixture, OutlinesWalkAroundMergedAndSeparateRegions) {
    const auto units = Fixture();
    const Topology topo = Topology::Build(units);
    // Coordinates for each arc, in the same order as topo.arcs, because Points looks them up by
    // arc index.
    std::vector<std::vector<LonLat>> arcPoints;
    for (const auto& arc : topo.arcs) {
        arcPoints.emplace_back();
        for (int v : arc.vertices) arcPoints.back().push_back(topo.points[v]);
    }
    std::vector<std::string> errors;
    // The list gives each unit's region: both squares go to region 0 and the island to region 1,
    // two regions in all.
    const auto merged = OutlineWalker::Walk(topo, {0, 0, 1}, 2, &errors);
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(merged[0].size(), 1u);
    EXPECT_EQ(merged[0][0].size(), 2u) << "the shared border is inside the merged region";
    const Ring outline = OutlineWalker::Points(merged[0][0], arcPoints);
    // Each coast has four points and the two coasts meet at both ends, where a point must not be
    // doubled: 4 + 4 - 2 = 6.
    EXPECT_EQ(outline.size(), 6u);
    EXPECT_GT(SignedArea(outline), 0);
    // In square degrees: 1.0 for the western square and 1.2 for the eastern.
    EXPECT_NEAR(SignedArea(outline), 2.2, 1e-12);

    // With every unit a region of its own, the shared border belongs to two rings and has to be
    // walked in opposite directions to keep each region on the left.
    const auto separate = OutlineWalker::Walk(topo, {0, 1, 2}, 3, &errors);
    for (int r = 0; r < 3; ++r) {
        ASSERT_EQ(separate[r].size(), 1u);
        const Ring ring = OutlineWalker::Points(separate[r][0], arcPoints);
        EXPECT_EQ(ring.size(), 4u);
        EXPECT_GT(SignedArea(ring), 0) << "region on the left of its ring";
    }
    EXPECT_NEAR(SignedArea(OutlineWalker::Points(separate[1][0], arcPoints)), 1.2, 1e-12);
}

TEST(MapgenFixture, CapFollowsTheCubeRootOfTheArea) {
    MergeSettings settings;
    settings.capOverrides["XA"] = 7;
    // The expected values fit a tenth of the cube root, held between 1 and 50: 1e6 gives 100 / 10
    // = 10, 1e9 would give 100 and is held at 50, and an area of 1 is raised to 1.
    EXPECT_EQ(MergePlan::Cap(1000, "ZZ", settings), 1);
    EXPECT_EQ(MergePlan::Cap(1e6, "ZZ", settings), 10);
    EXPECT_EQ(MergePlan::Cap(1e9, "ZZ", settings), 50);
    EXPECT_EQ(MergePlan::Cap(1, "ZZ", settings), 1);
    // An override replaces the computed value, whatever the area.
    EXPECT_EQ(MergePlan::Cap(1e9, "XA", settings), 7);
}

TEST(MapgenFixture, SmallestRegionJoinsItsNeighbourOrTheNearestOne) {
    const auto units = Fixture();
    const Topology topo = Topology::Build(units);
    const std::vector<std::string> country(3, "XA");
    struct Case {
        int cap;
        std::vector<std::vector<int>> members;
        std::vector<std::string> keys;
    };
    // Each lower cap adds one merge to the case before. At 2 the island, the smallest, joins the
    // eastern square; at 1 the western square is the smaller of the two that remain and joins
    // them, and the eastern square still gives the key.
    for (const auto& c : {Case{3, {{0}, {1}, {2}}, {"XA-A", "XA-B", "XAA-3"}},
                          Case{2, {{0}, {1, 2}}, {"XA-A", "XA-B"}},  // the island has no border: nearest region
                          Case{1, {{0, 1, 2}}, {"XA-B"}}}) {       // the largest member names the merge
        MergeSettings settings;
        // Fixes the number of regions directly, so the cases do not depend on the fixture's area.
        settings.capOverrides["XA"] = c.cap;
        const auto plan = MergePlan::Plan(units, country, Areas(units), topo, settings);
        ASSERT_EQ(plan.size(), c.members.size()) << c.cap;
        for (std::size_t i = 0; i < plan.size(); ++i) {
            EXPECT_EQ(plan[i].key, c.keys[i]) << c.cap;
            EXPECT_EQ(plan[i].members, c.members[i]) << c.cap;
            EXPECT_EQ(plan[i].country, "XA");
        }
    }
}

TEST(MapgenFixture, RenamedKeysReplaceThePlannedOnesAndKeepTheOrderByKey) {
    const auto units = Fixture();
    const Topology topo = Topology::Build(units);
    MergeSettings settings;
    settings.capOverrides["XA"] = 3;
    // The new key sorts after XA-B, so the region moves from first to second place while its
    // member stays unit 0.
    settings.keyRenames["XA-A"] = "XA-Z";
    const auto plan = MergePlan::Plan(units, std::vector<std::string>(3, "XA"), Areas(units), topo, settings);
    ASSERT_EQ(plan.size(), 3u);
    EXPECT_EQ(plan[0].key, "XA-B");
    EXPECT_EQ(plan[1].key, "XA-Z");  // '-' sorts before letters
    EXPECT_EQ(plan[1].members, (std::vector<int>{0}));
    EXPECT_EQ(plan[2].key, "XAA-3");
}

TEST(MapgenFixture, NamedParentsGroupFirst) {
    auto units = Fixture();
    // Only the squares get a parent; the island stays without one.
    for (int u : {0, 1}) units[u].region = "North", units[u].regionCode = "XA-N";
    const Topology topo = Topology::Build(units);
    MergeSettings settings;
    // The same cap without parents joins the island to the eastern square, as the cap test above
    // shows. Here the common parent brings the two squares together first, and that already meets
    // the cap.
    settings.capOverrides["XA"] = 2;
    const auto plan = MergePlan::Plan(units, std::vector<std::string>(3, "XA"), Areas(units), topo, settings);
    ASSERT_EQ(plan.size(), 2u);
    EXPECT_EQ(plan[0].key, "XA-N");
    EXPECT_EQ(plan[0].parentName, "North");
    // No single unit names this region: the key is the parent's code and the name comes from
    // parentName.
    EXPECT_EQ(plan[0].nameUnit, -1);
    EXPECT_EQ(plan[0].members, (std::vector<int>{0, 1}));
    EXPECT_EQ(plan[1].key, "XAA-3");

    // Same plan for the same input: keys and members do not depend on run order.
    const auto again = MergePlan::Plan(units, std::vector<std::string>(3, "XA"), Areas(units), topo, settings);
    EXPECT_EQ(again[0].key, plan[0].key);
    EXPECT_EQ(again[1].members, plan[1].members);
}

TEST(MapgenFixture, LeftOutUnitsAreNotPlanned) {
    const auto units = Fixture();
    const Topology topo = Topology::Build(units);
    const auto plan = MergePlan::Plan(units, {"XA", "XA", ""}, Areas(units), topo, MergeSettings{});
    ASSERT_EQ(plan.size(), 2u);  // the two squares' area allows three regions
    // Members are indices into units, not into the plan, and the island's index 2 appears in
    // neither region.
    EXPECT_EQ(plan[0].members, (std::vector<int>{0}));
    EXPECT_EQ(plan[1].members, (std::vector<int>{1}));
}
