// Render layers on objects and the culling mask a camera takes from its output.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/render/Camera.h"
#include "engine/render/CameraOutput.h"
#include "engine/render/RenderLayer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"

using namespace Engine;

namespace {

TEST(RenderLayer, SetsAHierarchyAndCopiesKeepIt) {
    Runtime runtime;
    auto* root = runtime.CreateObject("Root");
    auto* child = runtime.CreateObject("Child", root);
    runtime.CreateObject("Grandchild", child);
    // An object without a RenderLayer component counts as layer 0.
    EXPECT_EQ(RenderLayer::Of(*root), 0);
    RenderLayer::SetRecursively(*root, 7);
    EXPECT_EQ(RenderLayer::Of(*child->Child(0)), 7);
    auto* copy = runtime.Instantiate(*root, nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(RenderLayer::Of(*copy->FindChild("Child/Grandchild")), 7);
    // Layers stop at 31, the highest bit of a 32-bit mask, so 99 is clamped to it.
    root->GetComponent<RenderLayer>()->SetLayer(99);
    EXPECT_EQ(RenderLayer::Of(*root), 31);
    // A camera without a CameraOutput component draws every layer.
    EXPECT_EQ(CameraOutput::MaskOf(*runtime.CreateObject("Cam")->AddComponent<Camera>()), CameraOutput::Everything);
}

TEST(CameraOutput, ReadsTheMaskAsANumberOrAsLayersAndMakesItsTargetAtItsSize) {
    Runtime runtime;
    auto* camera = runtime.CreateObject("Cam")->AddComponent<Camera>();
    auto* output = camera->gameObject()->AddComponent<CameraOutput>();
    EXPECT_EQ(output->Target(), nullptr);  // no size: the window
    EXPECT_EQ(output->SurfaceSprite(), nullptr);
    auto& types = TypeRegistry::Instance();
    // In the list form each entry names a layer and sets its bit: 0 and 5 give 1 + 32 = 33. Layer
    // 40 has no bit in the mask and is dropped, not clamped to 31 as SetLayer does.
    types.ReadFields(*output, Json::parse(R"({"_cullingMask": [0, 5, 40], "_targetSize": [32, 16]})"));
    EXPECT_EQ(CameraOutput::MaskOf(*camera), (1u << 0) | (1u << 5));
    EXPECT_TRUE(output->Draws(5));
    EXPECT_FALSE(output->Draws(1));
    ASSERT_NE(output->Target(), nullptr);
    EXPECT_EQ(output->Target()->Width(), 32);
    EXPECT_EQ(output->SurfaceSprite()->Size(), glm::vec2(32, 16));
    // A plain number is the mask itself, so 6 means layers 1 and 2, not layer 6.
    types.ReadFields(*output, Json::parse(R"({"_cullingMask": 6})"));
    EXPECT_EQ(output->CullingMask(), 6u);
    // A new size replaces both the target and its sprite, so fetch them again after a change
    // instead of keeping the old ones.
    output->SetTargetSize({8, 8});
    EXPECT_EQ(output->Target()->Height(), 8);
    EXPECT_EQ(output->SurfaceSprite()->Size(), glm::vec2(8, 8));  // made again at the new size
}

}  // namespace
