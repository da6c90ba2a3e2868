// The outline effect's values as its renderer hands them to the shader, and the camera the
// replacement behaviour sets up at start. Headless: what is drawn is recorded, not drawn.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/core/TypeReflection.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraOutput.h"
#include "engine/render/PostEffect.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/ShaderGlobals.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "presentation/Decorations/PostEffects.h"

namespace {

class RecordingPostContext : public Engine::PostEffectContext {
public:
    // Keeps a reference only, so the camera must outlive the context.
    explicit RecordingPostContext(const Engine::Camera& camera) : _camera(camera) {}
    const Engine::Camera& GetCamera() const override { return _camera; }
    // The first request for a shader builds its sheet, and later ones return the same sheet with
    // its earlier values. Map nodes do not move, so a returned reference stays valid when other
    // shaders are added.
    Engine::PostEffectSheet& Sheet(const std::string& shader) override { return sheets.try_emplace(shader, shader).first->second; }
    // Stores the shader's name and the pass, not the sheet, so a recorded blit does not change
    // when the sheet is written again.
    void BlitFullScreenTriangle(const Engine::PostEffectSheet& sheet, int pass) override { blits.emplace_back(sheet.Shader(), pass); }

    std::map<std::string, Engine::PostEffectSheet> sheets;
    std::vector<std::pair<std::string, int>> blits;

private:
    const Engine::Camera& _camera;
};

TEST(PostProcessOutlineTest, WithoutOverridesTheShaderGetsTheDefaultsAndTheInverseProjection) {
    Engine::Runtime rt;
    auto* cameraObject = rt.CreateObject("Main Camera");
    auto* camera = cameraObject->AddComponent<Engine::Camera>();
    camera->SetFieldOfView(68);
    camera->SetClipPlanes(0.3f, 200);
    camera->SetPixelSize({540, 960});
    auto* outline = cameraObject->AddComponent<PostProcessOutline>();
    RecordingPostContext context(*camera);
    outline->Render(context);

    ASSERT_EQ(context.blits.size(), 1u);
    EXPECT_EQ(context.blits[0], std::make_pair(std::string("Hidden/Vantel/Outline Post Process"), 0));
    const Engine::PostEffectSheet& sheet = context.sheets.at("Hidden/Vantel/Outline Post Process");
    // The whole map is compared, so a missing float or an additional one fails just as a wrong
    // value does.
    const std::map<std::string, float> floats = {{"_Scale", 1.0f},          {"_DepthThreshold", 1.5f},
                                                 {"_DepthNormalThreshold", 0.5f}, {"_DepthNormalThresholdScale", 7.0f},
                                                 {"_NormalThreshold", 0.4f}};
    EXPECT_EQ(sheet.Floats(), floats);
    EXPECT_EQ(sheet.Colors().at("_Color"), glm::vec4(1, 1, 1, 1));
    // Clip space back to view space: a view point projected and sent back lands where it was.
    const glm::mat4 clipToView = sheet.Matrices().at("_ClipToView");
    const glm::vec4 view(1.5f, -2.0f, 12.0f, 1.0f);
    glm::vec4 back = clipToView * (camera->ProjectionMatrix() * view);
    // Dividing by w removes any common scale from the matrix product, leaving the point itself to
    // be compared.
    back /= back.w;
    EXPECT_NEAR(glm::distance(glm::vec3(back), glm::vec3(view)), 0.0f, 1e-3f);
    // Equality with a one-element list also rules out the effect being registered twice on its
    // camera.
    EXPECT_EQ(Engine::PostEffect::On(*camera), std::vector<Engine::PostEffect*>{outline});
}

// The same context serves both renders, so the second one must overwrite values already in the
// sheet. This fails if the effect reads its settings just once.
TEST(PostProcessOutlineTest, ChangedSettingsReachTheSheetOnTheNextFrame) {
    Engine::Runtime rt;
    auto* camera = rt.CreateObject("Camera")->AddComponent<Engine::Camera>();
    auto* outline = camera->gameObject()->AddComponent<PostProcessOutline>();
    RecordingPostContext context(*camera);
    outline->Render(context);
    outline->scale = 3;
    outline->color = {0, 0, 0, 0.5f};
    outline->normalThreshold = 0.9f;
    outline->Render(context);
    const Engine::PostEffectSheet& sheet = context.sheets.at(PostProcessOutlineRenderer::ShaderName);
    EXPECT_EQ(sheet.Floats().at("_Scale"), 3.0f);
    EXPECT_EQ(sheet.Floats().at("_NormalThreshold"), 0.9f);
    EXPECT_EQ(sheet.Colors().at("_Color"), glm::vec4(0, 0, 0, 0.5f));
    // One blit for each of the two Render calls; changing a setting adds no pass.
    EXPECT_EQ(context.blits.size(), 2u);
    // A disabled effect is not among the camera's.
    outline->SetEnabled(false);
    EXPECT_TRUE(Engine::PostEffect::On(*camera).empty());
}

TEST(RenderReplacementShaderToTextureTest, StartReplacesTheChildrenWithACameraDrawingIntoThePublishedTexture) {
    Engine::Runtime rt;
    auto* holder = rt.CreateObject("Normals Camera");
    auto* own = holder->AddComponent<Engine::Camera>();
    own->SetFieldOfView(50);
    own->SetClipPlanes(0.5f, 80);
    own->SetDepth(2);
    own->SetPixelSize({300, 200});
    // The holder's camera gives up the main role, leaving it to the camera created below; the last
    // of these checks then shows whether the generated copy has claimed it.
    own->SetMain(false);
    holder->AddComponent<Engine::CameraOutput>()->SetCullingMask(0b1011);
    // Two children, so that the count of one after the step proves both were removed and not
    // merely the first.
    rt.CreateObject("Old", holder);
    rt.CreateObject("Older", holder);
    auto* main = rt.CreateObject("Main")->AddComponent<Engine::Camera>();
    auto* replacement = holder->AddComponent<RenderReplacementShaderToTexture>();
    // Set before the first step, since that step creates the camera and hands it this shader.
    replacement->replacementShader = "Hidden/Vantel/Normals";
    EXPECT_EQ(replacement->renderTextureDepth, 24);
    EXPECT_EQ(replacement->cameraClearFlags, Engine::Camera::ClearFlags::SolidColor);
    EXPECT_EQ(replacement->targetTexture, "_RenderTexture");
    rt.Step(0.02);

    // Only the generated camera is left: the replacement clears the old children and adds its own.
    ASSERT_EQ(holder->Children().size(), 1u);
    Engine::GameObject* child = holder->Children()[0];
    EXPECT_EQ(child->Name(), "Camera_RenderTexture");
    auto* made = child->GetComponent<Engine::Camera>();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made, replacement->GetCamera());
    EXPECT_EQ(made->FieldOfView(), 50.0f);
    EXPECT_EQ(made->FarClipPlane(), 80.0f);
    // The holder's depth is 2, so the copy gets 2 - 1 = 1 and comes earlier in depth order.
    EXPECT_EQ(made->Depth(), 1.0f) << "one step before its own camera";
    EXPECT_EQ(made->GetClearFlags(), Engine::Camera::ClearFlags::SolidColor);
    EXPECT_EQ(made->BackgroundColor(), glm::vec4(0, 0, 0, 1));
    EXPECT_EQ(Engine::Camera::Main(), main) << "the copy does not take over as the main camera";
    auto* output = child->GetComponent<Engine::CameraOutput>();
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(output->CullingMask(), 0b1011u);
    EXPECT_EQ(output->ReplacementShader(), "Hidden/Vantel/Normals");
    EXPECT_EQ(output->ReplacementTag(), "RenderType");
    Engine::RenderTarget* texture = replacement->RenderTexture();
    ASSERT_NE(texture, nullptr);
    // The behaviour, the generated output and the shader global must all name one surface; a
    // second texture anywhere would leave shaders reading one that is not drawn into.
    EXPECT_EQ(texture, output->Target());
    // The size follows the holder camera's pixel size of 300 by 200.
    EXPECT_EQ(texture->Width(), 300);
    EXPECT_EQ(texture->Height(), 200);
    EXPECT_TRUE(texture->Has(Engine::RenderTarget::Depth));
    EXPECT_EQ(texture->Format(), Engine::RenderTarget::ColorFormat::ARGB32);
    EXPECT_EQ(texture->Filter(), Engine::FilterMode::Point) << "the behaviour's own filter, not the engine's bilinear";
    EXPECT_EQ(Engine::ShaderGlobals::Texture("_RenderTexture"), texture);

    // Gone with its object: no shader reads a freed surface.
    rt.DestroyImmediate(holder);
    EXPECT_EQ(Engine::ShaderGlobals::Texture("_RenderTexture"), nullptr);
}

// One row of the table below: the two names as scene data spells them, the values they must turn
// into, and whether reading them logs a warning.
struct TextureOptionCase {
    const char* format;
    const char* filter;
    Engine::RenderTarget::ColorFormat expectedFormat;
    Engine::FilterMode expectedFilter;
    // True stands for exactly one warning, false for none.
    bool warns;
};

// The texture takes the behaviour's format and filter, read from the scene as text; an unknown
// name falls back to 8-bit RGBA or point filtering with a warning.
TEST(RenderReplacementShaderToTextureTest, TheTextureTakesTheFormatAndFilterItIsGiven) {
    using F = Engine::RenderTarget::ColorFormat;
    // Recognised names may still map to something else without a warning: DefaultHDR becomes
    // ARGBHalf and Trilinear becomes Bilinear. The last two rows each break one name only, which
    // shows that format and filter fall back separately: Shiny keeps its Bilinear filter, and
    // Blurry keeps its RG16 format.
    for (const TextureOptionCase& c : {TextureOptionCase{"ARGBHalf", "Bilinear", F::ARGBHalf, Engine::FilterMode::Bilinear, false},
                                       TextureOptionCase{"RGB565", "Point", F::RGB565, Engine::FilterMode::Point, false},
                                       TextureOptionCase{"DefaultHDR", "Trilinear", F::ARGBHalf, Engine::FilterMode::Bilinear, false},
                                       TextureOptionCase{"RFloat", "Point", F::RFloat, Engine::FilterMode::Point, false},
                                       TextureOptionCase{"Shiny", "Bilinear", F::ARGB32, Engine::FilterMode::Bilinear, true},
                                       TextureOptionCase{"RG16", "Blurry", F::RG16, Engine::FilterMode::Point, true}}) {
        SCOPED_TRACE(std::string(c.format) + " " + c.filter);
        // Created anew for each row, so the warning count never includes those of an earlier row.
        Engine::LogCapture log;
        Engine::Runtime rt;
        auto* holder = rt.CreateObject("Camera");
        holder->AddComponent<Engine::Camera>()->SetPixelSize({64, 32});
        Engine::Json data = {{"replacementShader", "Hidden/Vantel/Normals"},
                             {"renderTextureFormat", c.format},
                             {"filterMode", c.filter},
                             {"targetTexture", "_Options"}};
        auto* replacement = holder->AddComponent<RenderReplacementShaderToTexture>();
        // The fields go through the type registry, as text, and before the step that makes the
        // texture; the names would otherwise have no effect on it.
        Engine::TypeRegistry::Instance().ReadFields(*replacement, data);
        rt.Step(0.02);
        Engine::RenderTarget* texture = replacement->RenderTexture();
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->Format(), c.expectedFormat);
        EXPECT_EQ(texture->Filter(), c.expectedFilter);
        EXPECT_EQ(Engine::ShaderGlobals::Texture("_Options"), texture);
        EXPECT_EQ(log.Count(Engine::LogLevel::Warning), c.warns ? 1 : 0);
    }
}

// Any other camera's surface keeps 8-bit RGBA with bilinear filtering; a later change reaches
// the surface already made and marks it for a rebuild.
TEST(RenderReplacementShaderToTextureTest, OtherSurfacesKeepRgbaBilinearUntilSetOtherwise) {
    Engine::Runtime rt;
    auto* output = rt.CreateObject("Portrait")->AddComponent<Engine::CameraOutput>();
    output->SetTargetSize({16, 16});
    Engine::RenderTarget* target = output->Target();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->Format(), Engine::RenderTarget::ColorFormat::ARGB32);
    EXPECT_EQ(target->Filter(), Engine::FilterMode::Bilinear);
    // Taken as a value before the change, because the same target object is modified below.
    const auto version = target->Version();
    output->SetTargetFormat(Engine::RenderTarget::ColorFormat::ARGBFloat, Engine::FilterMode::Point);
    // The target is altered in place, so a pointer obtained earlier remains the right one. The
    // raised version is what tells its users that the surface has to be made again.
    EXPECT_EQ(output->Target(), target);
    EXPECT_EQ(target->Format(), Engine::RenderTarget::ColorFormat::ARGBFloat);
    EXPECT_EQ(target->Filter(), Engine::FilterMode::Point);
    EXPECT_GT(target->Version(), version);
}

// The holder has no camera to copy settings from. Its child is removed all the same, but no camera
// or texture takes its place.
TEST(RenderReplacementShaderToTextureTest, WithoutACameraNothingIsPublished) {
    Engine::Runtime rt;
    auto* holder = rt.CreateObject("Bare");
    rt.CreateObject("Child", holder);
    auto* replacement = holder->AddComponent<RenderReplacementShaderToTexture>();
    replacement->targetTexture = "_Bare";
    rt.Step(0.02);
    EXPECT_TRUE(holder->Children().empty());
    EXPECT_EQ(replacement->RenderTexture(), nullptr);
    EXPECT_EQ(Engine::ShaderGlobals::Texture("_Bare"), nullptr);
}

}  // namespace
