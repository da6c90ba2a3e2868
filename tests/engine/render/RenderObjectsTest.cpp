/*
 * Checks the data behind mesh drawing without a graphics context: geometry, materials with their
 * property blocks, texture sampling on the CPU, and the components that refer to them. Objects are
 * built either through setters or from JSON fields read by the TypeRegistry. Meshes and materials
 * are shared between components, so several tests check what stays shared and what is kept per
 * copy or per renderer.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Runtime.h"

using namespace Engine;

// The extremes come from different vertices: the largest x from the first, the largest y from the
// second and the largest z from the third. Bounds must therefore be taken per axis over all
// vertices.
TEST(Mesh, BoundsFollowVerticesAndEveryChangeBumpsTheVersion) {
    Mesh mesh;
    mesh.SetVertices({{1, 2, 3}, {-1, 5, 0}, {0, 0, 7}});
    EXPECT_EQ(mesh.GetBounds().Min, glm::vec3(-1, 0, 0));
    EXPECT_EQ(mesh.GetBounds().Max, glm::vec3(1, 5, 7));
    EXPECT_EQ(mesh.GetBounds().Center(), glm::vec3(0, 2.5f, 3.5f));
    auto v = mesh.Version();
    mesh.SetUV2({{0.5f, 0}, {0.5f, 0}, {0.5f, 0}});
    // Only growth is checked, not the step. A holder of an earlier version number can tell by
    // comparing that the mesh has changed.
    EXPECT_GT(mesh.Version(), v);
    EXPECT_EQ(mesh.UV2()[1], glm::vec2(0.5f, 0));
}

// UV2 goes through along with the vertices and indices, while the name is passed beside the data
// and is not part of what is compared.
TEST(Mesh, RoundTripsThroughMeshData) {
    MeshData data;
    data.Vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    data.UV2 = {{0.25f, 0}, {0.25f, 0}, {0.25f, 0}};
    data.Indices = {0, 1, 2};
    auto mesh = Mesh::FromData(data, "R1");
    EXPECT_EQ(mesh->Name(), "R1");
    auto back = mesh->ToData();
    EXPECT_EQ(back.Vertices, data.Vertices);
    EXPECT_EQ(back.UV2, data.UV2);
    EXPECT_EQ(back.Indices, data.Indices);
}

TEST(Material, CopyIsIndependentOfItsSource) {
    Material source("Border", "Borders/Region");
    source.SetFloat("_FullLine", 0);
    auto copy = Material::CopyFrom(source);
    // Independence is tested both ways: overwriting a value the source already has, and adding a
    // property it lacks.
    copy->SetFloat("_FullLine", 1);
    copy->SetTexture("_CountryColor", std::make_shared<Texture2D>(4, 1));
    EXPECT_EQ(source.GetFloat("_FullLine"), 0);
    EXPECT_FALSE(source.HasProperty("_CountryColor"));
    EXPECT_EQ(copy->GetFloat("_FullLine"), 1);
    EXPECT_EQ(copy->Shader(), "Borders/Region");
}

// How a material draws is authored with it and goes with its copies.
TEST(Material, ReadsItsQueuePassesAndVectorsAndCopiesKeepThem) {
    // The defaults hold for a material whose data leaves these fields out, so changing one changes
    // how such materials draw.
    Material plain;
    EXPECT_EQ(plain.RenderQueue(), Material::GeometryQueue);
    EXPECT_TRUE(plain.DepthWrite());
    EXPECT_TRUE(plain.RimShader().empty());
    EXPECT_FALSE(plain.CullFarSide());
    Material m;
    TypeRegistry::Instance().ReadFields(m, Json::parse(R"({"name": "Fill", "shader": "Fill/Shader", "renderQueue": 1950,
        "depthWrite": false, "rimShader": "Fill/Rim", "cullFarSide": true,
        "vectors": {"_Center": [1, 2, 3], "_Short": [1, 2]}, "colors": {"_Color": [0, 0, 1, 1]}})"));
    EXPECT_EQ(m.RenderQueue(), 1950);
    EXPECT_FALSE(m.DepthWrite());
    EXPECT_EQ(m.RimShader(), "Fill/Rim");
    EXPECT_TRUE(m.CullFarSide());
    EXPECT_EQ(m.GetVector("_Center"), glm::vec3(1, 2, 3));
    // A vector needs three numbers. "_Short" has two, so it is skipped and the rest of the
    // material still loads.
    EXPECT_FALSE(m.Properties().HasVector("_Short"));
    EXPECT_TRUE(m.HasProperty("_Center"));
    auto copy = Material::CopyFrom(m);
    EXPECT_EQ(copy->RenderQueue(), 1950);
    EXPECT_FALSE(copy->DepthWrite());
    EXPECT_EQ(copy->RimShader(), "Fill/Rim");
    EXPECT_TRUE(copy->CullFarSide());
    EXPECT_EQ(copy->GetVector("_Center"), glm::vec3(1, 2, 3));
    // A vector alone makes a property block non-empty, so its renderer draws on its own.
    MaterialPropertyBlock block;
    // The value is zero on purpose: a block counts as non-empty because a property is set,
    // whatever its value.
    block.SetVector("_Center", glm::vec3(0));
    EXPECT_FALSE(block.IsEmpty());
    block.Clear();
    EXPECT_TRUE(block.IsEmpty());
}

TEST(Texture2D, PointAndBilinearSampling) {
    Texture2D t(2, 1);
    t.SetPixel(0, 0, {1, 0, 0, 1});
    t.SetPixel(1, 0, {0, 0, 1, 1});
    t.SetWrap(WrapMode::Clamp);
    t.SetFilter(FilterMode::Point);
    // Point sampling takes the texel at floor(u * width). Here 0.49 * 2 = 0.98 gives texel 0,
    // while 0.5 * 2 = 1 already gives texel 1.
    EXPECT_EQ(t.Sample(0.49f, 0), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(t.Sample(0.5f, 0), glm::vec4(0, 0, 1, 1));
    t.SetFilter(FilterMode::Bilinear);
    // The texel centres lie at u = 0.25 and 0.75, so u = 0.5 weighs red and blue by a half each.
    glm::vec4 mid = t.Sample(0.5f, 0.5f);  // halfway between the two texel centres
    EXPECT_NEAR(mid.r, 0.5f, 1e-6);
    EXPECT_NEAR(mid.b, 0.5f, 1e-6);
    // Exactly on a texel centre the neighbour has no weight, so the result can be compared
    // exactly.
    EXPECT_EQ(t.GetPixelBilinear(0.25f, 0.5f), glm::vec4(1, 0, 0, 1));
}

TEST(Texture2D, RepeatWrapsNegativeCoordinates) {
    // No wrap mode is set, so this also fixes repeat as the default. On a width of 3, x = -1 wraps
    // to 2, and with clamping x = 5 stops at 2 as well, so both reads find the green pixel.
    Texture2D t(3, 1);
    t.SetPixel(2, 0, {0, 1, 0, 1});
    EXPECT_EQ(t.GetPixel(-1, 0), glm::vec4(0, 1, 0, 1));
    t.SetWrap(WrapMode::Clamp);
    EXPECT_EQ(t.GetPixel(5, 0), glm::vec4(0, 1, 0, 1));
}

TEST(MeshRenderer, PropertyBlockOverridesTheSharedMaterialForThatRendererOnly) {
    Runtime runtime;
    auto* a = runtime.CreateObject("A");
    auto* b = runtime.CreateObject("B");
    auto material = std::make_shared<Material>("Border", "Borders/Region");
    material->SetColor("_Color", {1, 1, 1, 1});
    auto* ra = a->AddComponent<MeshRenderer>();
    auto* rb = b->AddComponent<MeshRenderer>();
    ra->SetSharedMaterial(material);
    rb->SetSharedMaterial(material);
    MaterialPropertyBlock block;
    block.SetColor("_Color", {1, 0, 0, 1});
    // The block belongs to ra alone. EffectiveColor looks there first and falls back to the
    // material, which is why rb stays white.
    ra->SetPropertyBlock(block);
    EXPECT_EQ(ra->EffectiveColor("_Color"), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(rb->EffectiveColor("_Color"), glm::vec4(1, 1, 1, 1));
    // Setting a block does not give the renderer a material of its own; both still point at the
    // same one.
    EXPECT_EQ(ra->SharedMaterial(), rb->SharedMaterial());
    auto* filter = a->AddComponent<MeshFilter>();
    EXPECT_EQ(filter->SharedMesh(), nullptr);
    EXPECT_EQ(a->GetComponent<MeshRenderer>(), ra);
}

TEST(Mesh, SphereHasUnitDiameterOutwardNormalsAndClosedRows) {
    auto sphere = Mesh::Sphere(8, 16);
    // A grid of 8 x 16 cells needs 9 x 17 = 153 vertices, because the last column repeats the
    // first to close each row.
    ASSERT_EQ(sphere->VertexCount(), size_t(9 * 17));
    ASSERT_EQ(sphere->Normals().size(), sphere->VertexCount());
    for (size_t i = 0; i < sphere->VertexCount(); ++i) {
        EXPECT_NEAR(glm::length(sphere->Vertices()[i]), 0.5f, 1e-5f);
        // A vertex at radius 0.5 times 2 is the unit direction out from the centre. A dot product
        // of 1 therefore means a normal that points outward; an inward one would give -1.
        EXPECT_NEAR(glm::dot(sphere->Normals()[i], sphere->Vertices()[i] * 2.0f), 1.0f, 1e-5f);
    }
    // Two triangles for each cell, the rows at the poles included: 8 * 16 * 6 = 768 indices.
    ASSERT_EQ(sphere->Indices().size(), size_t(8 * 16 * 6));
    for (auto i : sphere->Indices()) EXPECT_LT(i, sphere->VertexCount());
    EXPECT_NEAR(sphere->GetBounds().Max.y, 0.5f, 1e-5f);
    EXPECT_NEAR(sphere->GetBounds().Min.x, -0.5f, 1e-5f);
}

TEST(MeshFilter, SceneDataNamesTheSpherePrimitive) {
    auto filter = TypeRegistry::Instance().CreateAs<MeshFilter>("Engine.MeshFilter", Json{{"_mesh", "Primitive/Sphere"}});
    ASSERT_TRUE(filter);
    ASSERT_TRUE(filter->SharedMesh());
    EXPECT_NEAR(glm::length(filter->SharedMesh()->Vertices().front()), 0.5f, 1e-5f);
    // An unknown mesh name does not fail the component: the filter is still created and its mesh
    // is null, so users of SharedMesh() must check for that.
    auto missing = TypeRegistry::Instance().CreateAs<MeshFilter>("Engine.MeshFilter", Json{{"_mesh", "No/Such/Mesh"}});
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->SharedMesh(), nullptr);
}
