/*
 * Pins down the geometry, colour and copy helpers on inputs small enough to work out by hand. The
 * tests share no state, and several of them fix a boundary: empty or null input, a difference
 * equal to the tolerance, or the number of corners that must match.
 */
#include <gtest/gtest.h>

#include "world/Planet/GeneratorUtils.h"

using TQ::Gameplay::Planet::GeneratorUtils;

TEST(GeneratorUtils, WindingAndArea) {
    // Up, right, then down: clockwise when seen from +z. The unit square has area 1, so the
    // expected 2 is twice the area, and reversing the order changes the winding but not the value.
    std::vector<glm::vec3> square{{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    EXPECT_TRUE(GeneratorUtils::IsClockwise(square));
    EXPECT_FLOAT_EQ(GeneratorUtils::Square(square), 2.0f);
    std::vector<glm::vec3> reversed(square.rbegin(), square.rend());
    EXPECT_FALSE(GeneratorUtils::IsClockwise(reversed));
    EXPECT_FLOAT_EQ(GeneratorUtils::Square(reversed), 2.0f);
    EXPECT_FALSE(GeneratorUtils::IsClockwise({}));
    EXPECT_EQ(GeneratorUtils::Square({}), 0.0f);
    // z plays no part.
    std::vector<glm::vec3> lifted{{0, 0, 5}, {0, 1, -3}, {1, 1, 9}, {1, 0, 0}};
    EXPECT_FLOAT_EQ(GeneratorUtils::Square(lifted), 2.0f);
}

TEST(GeneratorUtils, ColourTests) {
    glm::vec4 a{0.5f, 0.5f, 0.5f, 1};
    // Together with the next check this puts the default tolerance between 0.000001 and 0.0001.
    EXPECT_TRUE(GeneratorUtils::CompareColor(a, a + glm::vec4(0.000001f, 0, 0, 0)));
    EXPECT_FALSE(GeneratorUtils::CompareColor(a, a + glm::vec4(0.0001f, 0, 0, 0)));
    EXPECT_TRUE(GeneratorUtils::CompareColor(a, glm::vec4(0.5f, 0.5f, 0.5f, 0), 0.01f));  // alpha ignored
    // 0.25 is exact in binary, so the difference equals the tolerance and still fails.
    EXPECT_FALSE(GeneratorUtils::CompareColor(glm::vec4(0.5f, 0, 0, 1), glm::vec4(0.75f, 0, 0, 1), 0.25f));  // strict
    EXPECT_TRUE(GeneratorUtils::CompareColor(std::string("x"), std::string("x")));
    EXPECT_TRUE(GeneratorUtils::CompareVector3({1, 2, 3}, {1.05f, 2, 3}, 0.1f));
    EXPECT_FALSE(GeneratorUtils::CompareVector3({1, 2, 3}, {1, 2, 3.2f}, 0.1f));
}

TEST(GeneratorUtils, PolygonColourReadsThePixelsUnderEachCorner) {
    Engine::Texture2D t(4, 1);
    t.SetFilter(Engine::FilterMode::Point);
    for (int x = 0; x < 4; ++x) t.SetPixel(x, 0, {0, 0, 0, 1});
    t.SetPixel(3, 0, {1, 0, 0, 1});
    // Corners of polygon 1; only the third lands in the red column.
    std::vector<glm::vec2> uvs{{0, 0}, {0, 0}, {0, 0}, {0.1f, 0}, {0.3f, 0}, {0.8f, 0}};
    EXPECT_TRUE(GeneratorUtils::CheckPolygonColor(1, uvs, t, {1, 0, 0, 1}));
    EXPECT_FALSE(GeneratorUtils::CheckPolygonColor(0, uvs, t, {1, 0, 0, 1}));
    // The last argument is how many corners must match, so 0 passes even with no red corner.
    // Polygon 1 has two black corners, which satisfies 2 but not 3.
    EXPECT_TRUE(GeneratorUtils::CheckPolygonColor(0, uvs, t, {1, 0, 0, 1}, 0.1f, 0));
    EXPECT_TRUE(GeneratorUtils::CheckPolygonColor(1, uvs, t, {0, 0, 0, 1}, 0.1f, 2));
    EXPECT_FALSE(GeneratorUtils::CheckPolygonColor(1, uvs, t, {0, 0, 0, 1}, 0.1f, 3));
    // u = 0.8 lies 70% of the way from column 2 to column 3.
    EXPECT_TRUE(GeneratorUtils::CheckVerticeColor(5, uvs, t, {0.7f, 0, 0, 1}, 0.02f));
    // The blend gives red 0.7 (0.8 * 4 - 0.5 = 2.7), which is 0.3 away from 1 and outside the 0.2
    // tolerance.
    EXPECT_FALSE(GeneratorUtils::CheckVerticeColor(5, uvs, t, {1, 0, 0, 1}, 0.2f));
}

TEST(GeneratorUtils, CopiesAreIndependent) {
    Engine::Mesh mesh("m");
    mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    mesh.SetUV2({{0, 0}, {0, 0}, {0, 0}});
    mesh.SetIndices({0, 1, 2});
    auto copy = GeneratorUtils::CopyMesh(&mesh);
    copy->SetUV2({{0.5f, 0}, {0.5f, 0}, {0.5f, 0}});
    EXPECT_EQ(mesh.UV2()[0], glm::vec2(0, 0));
    EXPECT_TRUE(copy->Colors().empty());
    EXPECT_TRUE(copy->Tangents().empty());
    EXPECT_EQ(copy->Indices(), mesh.Indices());
    EXPECT_EQ(GeneratorUtils::CopyMesh(nullptr), nullptr);

    Engine::Texture2D t(2, 2);
    t.SetFilter(Engine::FilterMode::Point);
    t.SetPixel(1, 1, {0, 1, 0, 1});
    auto tc = GeneratorUtils::CopyTexture(t);
    EXPECT_EQ(tc->Width(), 2);
    EXPECT_EQ(tc->GetPixel(1, 1), glm::vec4(0, 1, 0, 1));
    // The copy is expected to have a new texture's filter, not the Point set on the source.
    EXPECT_EQ(tc->Filter(), Engine::Texture2D(1, 1).Filter());
    tc->SetPixel(0, 0, {0, 0, 0, 0});
    EXPECT_NE(t.GetPixel(0, 0), tc->GetPixel(0, 0));
}
