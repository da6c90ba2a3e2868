#pragma once
// A full-screen effect on a camera's object, run once per frame the camera draws, after
// the scene: the window build draws the scene into a surface with colour, depth and
// normals, hands it to each enabled effect in component order and shows the last result.
// An effect fills the property sheet of its shader through the context and draws with it;
// the pass's program reads the source colour ("_MainTex"), depth ("_CameraDepthTexture")
// and normals ("_CameraNormalsTexture"), and any published global texture by name.
#include <glm/glm.hpp>

#include <map>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace Engine {

class Camera;

// The named values one shader's pass reads.
class PostEffectSheet {
public:
    explicit PostEffectSheet(std::string shader) : _shader(std::move(shader)) {}
    const std::string& Shader() const { return _shader; }

    void SetFloat(const std::string& name, float v) { _floats[name] = v; }
    void SetColor(const std::string& name, const glm::vec4& v) { _colors[name] = v; }
    void SetMatrix(const std::string& name, const glm::mat4& v) { _matrices[name] = v; }
    const std::map<std::string, float>& Floats() const { return _floats; }
    const std::map<std::string, glm::vec4>& Colors() const { return _colors; }
    const std::map<std::string, glm::mat4>& Matrices() const { return _matrices; }

private:
    std::string _shader;
    std::map<std::string, float> _floats;
    std::map<std::string, glm::vec4> _colors;
    std::map<std::string, glm::mat4> _matrices;
};

// What a backend gives an effect for one frame.
class PostEffectContext {
public:
    virtual ~PostEffectContext() = default;
    virtual const Camera& GetCamera() const = 0;
    // The sheet of that shader, kept across frames.
    virtual PostEffectSheet& Sheet(const std::string& shader) = 0;
    // One triangle over the destination, drawn from the frame's source with that pass.
    virtual void BlitFullScreenTriangle(const PostEffectSheet& sheet, int pass) = 0;
};

class PostEffect : public Component {
public:
    virtual void Render(PostEffectContext& context) = 0;
    // The enabled effects on the camera's object, in component order.
    static std::vector<PostEffect*> On(const Camera& camera);
};

// The projection as the graphics device takes it: OpenGL uses the camera's own, into the
// window and into textures alike (its texture rows start at the bottom as the screen's do).
glm::mat4 GpuProjectionMatrix(const glm::mat4& projection, bool renderIntoTexture);

}  // namespace Engine
