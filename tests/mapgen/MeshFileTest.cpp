/*
 * Checks the binary mesh format by encoding small meshes and decoding them again. The tests pin
 * the layout as well as the round trip: exact file sizes, the place of the header fields and the
 * width of the indices. The last test damages a good file in one place at a time and expects
 * Decode to refuse it with a reason.
 */
#include <gtest/gtest.h>

#include "engine/assets/MeshFile.h"

using Engine::MeshData;
using Engine::MeshFile;

namespace {

// Has texture coordinates but no second set and no normals, which is what the flags value in the
// header test relies on.
MeshData Triangle() {
    MeshData m;
    m.Vertices = {{0, 0, 5}, {1, 0, 5}, {0, 1, 5}};
    m.UV = {{0, 0}, {1, 0}, {0, 1}};
    m.Indices = {0, 1, 2};
    return m;
}

}  // namespace

TEST(MeshFile, RoundTripsEveryStream) {
    MeshData m = Triangle();
    m.UV2 = {{0.25f, 0}, {0.25f, 0}, {0.25f, 0}};
    m.Normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    const auto bytes = MeshFile::Encode(m);
    // A 20-byte header, 40 bytes for each vertex with all four streams, and two bytes for each
    // index: 20 + 120 + 6 = 146.
    EXPECT_EQ(bytes.size(), 20u + 3 * (12 + 8 + 8 + 12) + 3 * 2);
    const auto back = MeshFile::Decode(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Vertices, m.Vertices);
    EXPECT_EQ(back->UV, m.UV);
    EXPECT_EQ(back->UV2, m.UV2);
    EXPECT_EQ(back->Normals, m.Normals);
    EXPECT_EQ(back->Indices, m.Indices);
}

TEST(MeshFile, HeaderIsLittleEndianAndVersioned) {
    const auto bytes = MeshFile::Encode(Triangle());
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "OBMS");
    // After the four magic characters the fields start four bytes apart, lowest byte first, so a
    // small value shows in the first byte of its field.
    EXPECT_EQ(bytes[4], 1);  // version
    EXPECT_EQ(bytes[8], 1);  // flags: uv only
    EXPECT_EQ(bytes[12], 3);  // vertices
    EXPECT_EQ(bytes[16], 3);  // indices
}

TEST(MeshFile, LargeMeshesUseWideIndices) {
    MeshData m;
    // More vertices than a 16-bit index can reach, so indices take four bytes each. Cut to 16
    // bits, 69999 would come back as 4463.
    m.Vertices.resize(70000);
    m.Indices = {0, 1, 69999};
    const auto bytes = MeshFile::Encode(m);
    EXPECT_EQ(bytes.size(), 20u + 70000 * 12 + 3 * 4);
    const auto back = MeshFile::Decode(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Indices[2], 69999u);
    EXPECT_TRUE(back->UV.empty());
}

TEST(MeshFile, RefusesDamagedFiles) {
    const auto good = MeshFile::Encode(Triangle());
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    auto badMagic = good;
    badMagic[0] = 'X';
    auto badVersion = good;
    badVersion[4] = 9;
    auto truncated = good;
    truncated.resize(truncated.size() - 1);
    auto badIndex = good;
    // With two-byte indices this is the low byte of the last one, so it changes from 2 to 7.
    badIndex[badIndex.size() - 2] = 7;  // last index points past the three vertices
    auto badFlags = good;
    // The second byte of the flags field, which turns 1 into 257 and so sets a bit outside the low
    // byte.
    badFlags[9] = 1;
    for (const auto& c : {Case{"magic", badMagic}, Case{"version", badVersion}, Case{"truncated", truncated},
                          Case{"index", badIndex}, Case{"flags", badFlags}, Case{"empty", {}}}) {
        std::string why;
        // Decode must both return nothing and fill in the reason, also for a file with no bytes at
        // all.
        EXPECT_FALSE(MeshFile::Decode(c.bytes, &why)) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
    }
}
