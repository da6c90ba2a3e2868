#pragma once
// The planet's post effects: a full-screen outline from depth and normal steps on the game
// camera, and a second camera that draws the scene with a replacement shader into a
// texture every shader can read by name.
#include <glm/glm.hpp>

#include <string>

#include "engine/render/Camera.h"
#include "engine/render/PostEffect.h"
#include "engine/scene/Component.h"

namespace Engine {
class RenderTarget;
}

// The outline's settings; the scene's values stand in for a profile's overrides.
class PostProcessOutline : public Engine::PostEffect {
public:
    int scale = 1;
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    float depthThreshold = 1.5f;
    float depthNormalThreshold = 0.5f;
    float depthNormalThresholdScale = 7.0f;
    float normalThreshold = 0.4f;

    void Render(Engine::PostEffectContext& context) override;
    static void Reflect(Engine::TypeBuilder<PostProcessOutline>& t);
};

// Draws PostProcessOutline: its values into the shader's sheet, then one triangle.
class PostProcessOutlineRenderer {
public:
    static constexpr const char* ShaderName = "Hidden/Vantel/Outline Post Process";
    void Render(Engine::PostEffectContext& context, const PostProcessOutline& settings) const;
};

class RenderReplacementShaderToTexture : public Engine::Component {
public:
    std::string replacementShader;
    std::string renderTextureFormat = "ARGB32";
    std::string filterMode = "Point";
    int renderTextureDepth = 24;
    Engine::Camera::ClearFlags cameraClearFlags = Engine::Camera::ClearFlags::SolidColor;
    glm::vec4 background{0.0f, 0.0f, 0.0f, 1.0f};
    std::string targetTexture = "_RenderTexture";

    // Made at start: the surface and the camera drawing into it.
    Engine::RenderTarget* RenderTexture() const { return _renderTexture; }
    Engine::Camera* GetCamera() const { return _camera; }

    void Start() override;
    void OnDestroy() override;
    static void Reflect(Engine::TypeBuilder<RenderReplacementShaderToTexture>& t);

private:
    Engine::RenderTarget* _renderTexture = nullptr;
    Engine::Camera* _camera = nullptr;
};
