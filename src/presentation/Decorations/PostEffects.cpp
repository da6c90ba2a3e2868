/*
 * Feeds an outline shader from a component's settings, and separately sets up an extra camera that
 * renders into a globally named texture. The outline does its work on every render, through a
 * renderer that keeps no state of its own. The texture component does its work once, in Start: it
 * copies the camera on its own object, redirects the copy and publishes the result under
 * targetTexture until OnDestroy withdraws it.
 */
#include "presentation/Decorations/PostEffects.h"

#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"
#include "engine/render/CameraOutput.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/ShaderGlobals.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"

ENGINE_TYPE(PostProcessOutline, "PostProcessOutline", Engine::PostEffect);
ENGINE_TYPE(RenderReplacementShaderToTexture, "RenderReplacementShaderToTexture", Engine::Component);

namespace {

// Takes an array of exactly four numbers. A missing key or an array of three returns the fallback;
// callers pass the field's current value, so such data leaves the color as it was.
glm::vec4 ReadColor(const Engine::Json& j, const char* key, glm::vec4 fallback) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_array() || it->size() != 4) return fallback;
    return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(), (*it)[3].get<float>()};
}

}  // namespace

void PostProcessOutline::Render(Engine::PostEffectContext& context) { PostProcessOutlineRenderer().Render(context, *this); }

void PostProcessOutline::Reflect(Engine::TypeBuilder<PostProcessOutline>& t) {
    t.Field("scale", &PostProcessOutline::scale)
        .Field("depthThreshold", &PostProcessOutline::depthThreshold)
        .Field("depthNormalThreshold", &PostProcessOutline::depthNormalThreshold)
        .Field("depthNormalThresholdScale", &PostProcessOutline::depthNormalThresholdScale)
        .Field("normalThreshold", &PostProcessOutline::normalThreshold)
        .Custom([](PostProcessOutline& o, const Engine::Json& j) { o.color = ReadColor(j, "color", o.color); });
}

void PostProcessOutlineRenderer::Render(Engine::PostEffectContext& context, const PostProcessOutline& settings) const {
    Engine::PostEffectSheet& sheet = context.Sheet(ShaderName);
    sheet.SetFloat("_Scale", float(settings.scale));
    sheet.SetColor("_Color", settings.color);
    sheet.SetFloat("_DepthThreshold", settings.depthThreshold);
    sheet.SetFloat("_DepthNormalThreshold", settings.depthNormalThreshold);
    sheet.SetFloat("_DepthNormalThresholdScale", settings.depthNormalThresholdScale);
    sheet.SetFloat("_NormalThreshold", settings.normalThreshold);
    // The inverse takes clip-space positions back to view space. It is worked out on each render
    // because the camera's projection can change between frames.
    const glm::mat4 projection = Engine::GpuProjectionMatrix(context.GetCamera().ProjectionMatrix(), true);
    sheet.SetMatrix("_ClipToView", glm::inverse(projection));
    // Drawn last, once the sheet holds all the values the pass reads.
    context.BlitFullScreenTriangle(sheet, 0);
}

void RenderReplacementShaderToTexture::Start() {
    Engine::GameObject* self = gameObject();
    for (Engine::GameObject* child : self->Children()) runtime().DestroyImmediate(child);
    auto* own = GetComponent<Engine::Camera>();
    // There is nothing to copy without a camera, so both getters keep returning null and no
    // texture is published.
    if (!own) {
        Engine::Log::Warning("RenderReplacementShaderToTexture on {} has no camera", self->Name());
        return;
    }
    const glm::vec2 pixels = own->PixelSize();
    // The holder becomes a child of this object, so it has to be made after the old children are
    // cleared.
    Engine::GameObject* holder = runtime().CreateObject("Camera" + targetTexture, self);
    _camera = holder->AddComponent<Engine::Camera>();
    // Copied before the setters below, which would otherwise be overwritten by the source camera's
    // values.
    _camera->CopyFrom(*own);
    _camera->SetMain(false);
    // One below the source camera, so 0 becomes -1. This puts the copy earlier in depth order,
    // with its texture filled before the source camera draws.
    _camera->SetDepth(own->Depth() - 1.0f);
    _camera->SetClearFlags(cameraClearFlags);
    _camera->SetBackgroundColor(background);
    auto* output = holder->AddComponent<Engine::CameraOutput>();
    output->SetCullingMask(Engine::CameraOutput::MaskOf(*own));
    // Only the sign of the setting matters: 16 and 24 both ask for the same depth attachment, and
    // 0 asks for none.
    output->SetTargetAttachments(renderTextureDepth > 0 ? Engine::RenderTarget::Depth : 0u);
    auto format = Engine::RenderTarget::ParseColorFormat(renderTextureFormat);
    if (!format) Engine::Log::Warning("RenderReplacementShaderToTexture: unknown texture format {}, ARGB32 used", renderTextureFormat);
    auto filter = Engine::RenderTarget::ParseFilterMode(filterMode);
    if (!filter) Engine::Log::Warning("RenderReplacementShaderToTexture: unknown filter mode {}, Point used", filterMode);
    // A misspelt name costs a warning, not the whole effect, since each value has its own
    // fallback.
    output->SetTargetFormat(format.value_or(Engine::RenderTarget::ColorFormat::ARGB32), filter.value_or(Engine::FilterMode::Point));
    // Fractions are cut off, so 1280.5 by 720 asks for 1280 by 720.
    output->SetTargetSize({int(pixels.x), int(pixels.y)});
    output->SetReplacementShader(replacementShader, "RenderType");
    // Fetched after attachments, format and size are set, so the target is requested with all of
    // them in place.
    _renderTexture = output->Target();
    Engine::ShaderGlobals::SetTexture(targetTexture, _renderTexture);
}

void RenderReplacementShaderToTexture::OnDestroy() {
    // Start may have returned early and published nothing. The texture is withdrawn by name, so
    // targetTexture must not change while the component lives.
    if (_renderTexture) Engine::ShaderGlobals::ClearTexture(targetTexture, _renderTexture);
    _renderTexture = nullptr;
}

void RenderReplacementShaderToTexture::Reflect(Engine::TypeBuilder<RenderReplacementShaderToTexture>& t) {
    t.Field("replacementShader", &RenderReplacementShaderToTexture::replacementShader)
        .Field("renderTextureFormat", &RenderReplacementShaderToTexture::renderTextureFormat)
        .Field("filterMode", &RenderReplacementShaderToTexture::filterMode)
        .Field("renderTextureDepth", &RenderReplacementShaderToTexture::renderTextureDepth)
        .Field("targetTexture", &RenderReplacementShaderToTexture::targetTexture)
        .Custom([](RenderReplacementShaderToTexture& r, const Engine::Json& j) {
            r.background = ReadColor(j, "background", r.background);
            // The number is cast straight to the enum, so the range is checked first. 0, 5 or a
            // fractional 2.0 keeps the current flags.
            if (auto it = j.find("cameraClearFlags"); it != j.end() && it->is_number_integer() && it->get<int>() >= 1 && it->get<int>() <= 4)
                r.cameraClearFlags = Engine::Camera::ClearFlags(it->get<int>());
        });
}
