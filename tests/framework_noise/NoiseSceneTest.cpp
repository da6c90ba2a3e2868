/*
 * Runs the noise components inside a Runtime and checks what they leave behind: a painted texture,
 * a material of the renderer's own and a log entry. The components' fields are set before Step,
 * because that is when the texture is made and the log entry written.
 */
#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Runtime.h"
#include "framework/Noise/FbmTextureTest.h"
#include "framework/Noise/Perlin.h"
#include "framework/Noise/ValueRangeTest.h"

using namespace Engine;

TEST(FbmTextureTest, PaintsItsRenderersOwnCopyOfTheMaterialWithTheNoise) {
    Runtime rt;
    auto shared = std::make_shared<Material>("Shared", "Unlit/Texture");
    GameObject* o = rt.CreateObject("Noise");
    auto* renderer = o->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(shared);
    auto* painter = o->AddComponent<FbmTextureTest>();
    painter->_target = TestTarget::Noise3D;
    painter->size = 8;
    painter->_fractalLevel = 2;
    rt.Step(0.5);

    ASSERT_TRUE(painter->Texture());
    EXPECT_EQ(painter->Texture()->Width(), 8);
    EXPECT_EQ(painter->Texture()->Wrap(), WrapMode::Clamp);
    EXPECT_NE(renderer->SharedMaterial(), shared);  // the shared source stays untouched

    // Painting again at a fixed time replaces what Step drew, so the expected value can be
    // computed. One step of 1/255 is allowed for colour rounding.
    painter->Paint(0.3f);
    // Pixel (column 3, row 5) holds Fbm(3/8, 5/8, t) / 1.4 + 0.5 in every channel.
    float expected = Perlin::Fbm(3 / 8.0f, 5 / 8.0f, 0.3f, 2) / 1.4f + 0.5f;
    glm::vec4 px = painter->Texture()->GetPixel(3, 5);
    EXPECT_NEAR(px.r, expected, 1.0f / 255 + 1e-4f);
    EXPECT_NEAR(px.a, expected, 1.0f / 255 + 1e-4f);
}

TEST(FbmTextureTest, OneDimensionalTargetDependsOnTheColumnOnly) {
    Runtime rt;
    auto* painter = rt.CreateObject("Noise")->AddComponent<FbmTextureTest>();
    painter->size = 16;
    rt.Step(0.1);
    painter->Paint(0.7f);
    for (int row = 1; row < 16; ++row) EXPECT_EQ(painter->Texture()->GetPixel(5, row), painter->Texture()->GetPixel(5, 0));
    // Without this a texture of one flat colour would pass the row check.
    EXPECT_NE(painter->Texture()->GetPixel(5, 0), painter->Texture()->GetPixel(9, 0));
}

TEST(ValueRangeTest, LogsOneLinePerGeneratorWithBoundedValues) {
    LogCapture log;
    Runtime rt;
    auto* t = rt.CreateObject("Range")->AddComponent<ValueRangeTest>();
    t->_iteration = 2000;
    rt.Step(0.1);
    int at = log.IndexOf("1D Noise Test: avg=");
    // Stops if the entry is missing, since at is used as an index next. The six results share one
    // log entry; the leading newlines below show that the later ones begin lines of their own.
    ASSERT_GE(at, 0);
    const std::string& text = log.Lines()[at].text;
    for (const char* head : {"\n2D Noise Test: avg=", "\n3D Noise Test: avg=", "\n1D fBm Test: avg=", "\n2D fBm Test: avg=",
                             "\n3D fBm Test: avg="})
        EXPECT_NE(text.find(head), std::string::npos) << head;
    EXPECT_NE(text.find(", min=-"), std::string::npos);  // noise takes negative values
}
