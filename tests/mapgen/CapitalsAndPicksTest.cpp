/*
 * Checks two lookups: reading national capitals out of an encoded city list, and finding which
 * mesh lies over a point on the planet. PbfWriter encodes cities in the format the reader expects,
 * so the capital tests decode bytes made on the spot. The pick tests lay hand-made triangles near
 * z = 5 and ask PickIndex for the index of the mesh hit, including just past an edge.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "Capitals.h"
#include "MeshQueries.h"

using namespace MapGen;

namespace {

// The city list's wire format: length-prefixed messages, coordinates as zig-zag deltas.
class PbfWriter {
public:
    // Cities must be added in list order, because each one stores its coordinates relative to the
    // city written before it.
    void City(int id, const std::string& name, const std::string& country, const std::string& code, double lon, double lat) {
        std::vector<std::uint8_t> m;
        Key(m, 1, 0), Varint(m, ZigZag(id));
        Text(m, 2, name);
        Text(m, 3, country);
        Text(m, 7, code);
        Text(m, 8, "01");
        Key(m, 9, 0), Varint(m, 1000);
        // Degrees become whole hundred-thousandths, rounded rather than cut: 10.5 is 1050000 and
        // -3.70379 is -370379, so the second city stores a longitude delta of -1420379.
        const long x = std::lround(lon * 1e5), y = std::lround(lat * 1e5);
        Key(m, 10, 0), Varint(m, ZigZag(x - _lon));
        Key(m, 11, 0), Varint(m, ZigZag(y - _lat));
        _lon = x, _lat = y;
        // The length goes in front of the message, which is why the fields are gathered in m
        // first.
        Varint(bytes, m.size());
        bytes.insert(bytes.end(), m.begin(), m.end());
    }
    std::vector<std::uint8_t> bytes;

private:
    // Folds the sign into the lowest bit so that small negative numbers stay short: 0, -1, 1, -2
    // become 0, 1, 2, 3.
    static std::uint64_t ZigZag(long v) { return (std::uint64_t(v) << 1) ^ std::uint64_t(v >> 63); }
    static void Varint(std::vector<std::uint8_t>& out, std::uint64_t v) {
        // Seven bits a byte, lowest first, with the top bit set while more follow: 300 is written
        // as 0xAC 0x02.
        for (; v >= 0x80; v >>= 7) out.push_back(std::uint8_t(v | 0x80));
        out.push_back(std::uint8_t(v));
    }
    // The field number sits above three type bits, so field 2 with type 2 (length-prefixed) gives
    // 18.
    static void Key(std::vector<std::uint8_t>& out, int field, int type) { Varint(out, std::uint64_t(field << 3 | type)); }
    static void Text(std::vector<std::uint8_t>& out, int field, const std::string& s) {
        Key(out, field, 2), Varint(out, s.size());
        out.insert(out.end(), s.begin(), s.end());
    }
    long _lon = 0, _lat = 0;
};

Engine::MeshData Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    Engine::MeshData m;
    m.Vertices = {a, b, c};
    m.Indices = {0, 1, 2};
    return m;
}

}  // namespace

TEST(Capitals, KeepsOnlyNationalCapitalsWithCoordinatesRunningOverEveryCity) {
    PbfWriter w;
    w.City(1, "Smalltown", "XA", "PPL", 10.5, 40.25);
    w.City(2, "Capitol", "XA", "PPLC", -3.70379, 40.41678);  // its delta starts from Smalltown
    // Dropped from the result, yet Southport's delta starts here, so a reader that skips a city
    // before adding its delta puts Southport in the wrong place.
    w.City(3, "Seat", "XB", "PPLG", 100, -5);
    w.City(4, "Southport", "XB", "PPLC", -175.2018, -21.13938);
    const auto capitals = Capitals::FromPbf(w.bytes);
    ASSERT_EQ(capitals.size(), 2u);
    EXPECT_EQ(capitals[0].name, "Capitol");
    EXPECT_EQ(capitals[0].country, "XA");
    EXPECT_NEAR(capitals[0].position.lon, -3.70379, 1e-9);
    EXPECT_NEAR(capitals[0].position.lat, 40.41678, 1e-9);
    EXPECT_EQ(capitals[1].name, "Southport");
    EXPECT_NEAR(capitals[1].position.lon, -175.2018, 1e-9);
    EXPECT_NEAR(capitals[1].position.lat, -21.13938, 1e-9);
}

TEST(Capitals, TruncatedListIsAnError) {
    PbfWriter w;
    w.City(2, "Capitol", "XA", "PPLC", 1, 2);
    auto cut = w.bytes;
    // The length prefix now promises one byte more than is left. An empty list, in contrast, is
    // valid and holds no capitals.
    cut.pop_back();
    EXPECT_THROW(Capitals::FromPbf(cut), std::runtime_error);
    EXPECT_TRUE(Capitals::FromPbf({}).empty());
}

TEST(PickIndex, TheNearestHitWinsWhicheverMeshComesFirst) {
    // Two patches over the same point, the second one higher.
    const auto low = Triangle({-0.1f, -0.1f, 5.0f}, {0.1f, -0.1f, 5.0f}, {0.0f, 0.1f, 5.0f});
    const auto high = Triangle({-0.1f, -0.1f, 5.02f}, {0.1f, -0.1f, 5.02f}, {0.0f, 0.1f, 5.02f});
    double d = 0;
    // The result is the mesh's position in the list, so swapping the meshes turns 1 into 0; the
    // distance is measured from the planet's centre.
    EXPECT_EQ(PickIndex({low, high}).Pick({0, 0, 5}, &d), 1);
    EXPECT_NEAR(d, 5.02, 1e-6);
    EXPECT_EQ(PickIndex({high, low}).Pick({0, 0, 5}), 0);
    // The opposite side of the planet has no mesh, and the patches at z = 5 must not answer for
    // it.
    EXPECT_EQ(PickIndex({low, high}).Pick({0, 0, -5}), -1);
}

TEST(PickIndex, ALargeTriangleReachesPastItsShortEdgeAsInTheGame) {
    // A 0.4 high triangle on a 0.002 edge at z = 5: the game's slack (1e-4 in barycentric
    // terms) lets it answer up to 1e-4 * 0.4 = 4e-5 beyond that edge (x = 0).
    const auto wedge = Triangle({0.0f, -0.001f, 5.0f}, {0.4f, 0.0f, 5.0f}, {0.0f, 0.001f, 5.0f});
    const PickIndex pick({wedge});
    EXPECT_EQ(pick.Pick({0.001, 0, 5}), 0);
    EXPECT_EQ(pick.Pick({-0.00002, 0, 5}), 0) << "inside the slack";
    EXPECT_FALSE(RayHits(wedge, {-0.00002, 0, 5})) << "the exact test stops at the edge";
    EXPECT_EQ(pick.Pick({-0.0001, 0, 5}), -1) << "beyond the slack";
}
