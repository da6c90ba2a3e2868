#pragma once
// A perspective or orthographic camera on a game object. It looks along its transform's
// Forward() with Up() up. The view is a true one of the right-handed world, so the screen's
// right is Forward() x Up(), which is -Right() (the world is not mirrored). Screen points are pixels
// with the origin at the top left and y down (as Input reports them); z of a screen point
// is the depth in world units along Forward(). The maths needs no GPU, so headless runs
// pick and project exactly like the window build.
#include <glm/glm.hpp>

#include "engine/core/Ray.h"
#include "engine/scene/Component.h"

namespace Engine {

class Camera : public Component {
public:
    // What the camera clears before it draws: colour and depth (the sky and a solid colour
    // alike here), depth only, or nothing.
    enum class ClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

    // The first enabled camera tagged main, else the first enabled camera; null when none.
    static Camera* Main();

    float FieldOfView() const { return _fieldOfView; }  // vertical, degrees
    bool Orthographic() const { return _orthographic; }
    float OrthographicSize() const { return _orthographicSize; }  // half the view height
    float NearClipPlane() const { return _near; }
    float FarClipPlane() const { return _far; }
    bool IsMain() const { return _main; }
    glm::vec4 BackgroundColor() const { return _background; }
    ClearFlags GetClearFlags() const { return _clearFlags; }
    // Cameras with a lower depth draw first.
    float Depth() const { return _depth; }
    // The pixel size projections use: the one set last, else Input::ScreenSize().
    glm::vec2 PixelSize() const;
    float Aspect() const;

    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;
    glm::mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }
    // (x, y) pixels and z = depth along Forward(); a point behind the camera has z < 0.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    // From the near plane through the pixel; in orthographic projection all rays are parallel.
    Ray ScreenPointToRay(const glm::vec2& screen) const;

    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    void SetOrthographic(bool on) { _orthographic = on; }
    void SetOrthographicSize(float size) { _orthographicSize = size; }
    void SetClipPlanes(float nearPlane, float farPlane) { _near = nearPlane; _far = farPlane; }
    void SetMain(bool on) { _main = on; }
    void SetBackgroundColor(const glm::vec4& color) { _background = color; }
    void SetClearFlags(ClearFlags flags) { _clearFlags = flags; }
    void SetDepth(float depth) { _depth = depth; }
    // The other camera's projection, clipping, clearing and depth; not its main tag.
    void CopyFrom(const Camera& other);
    void SetPixelSize(const glm::vec2& size) { _pixelSize = size; }

    static void Reflect(TypeBuilder<Camera>& t);

private:
    // The point under a pixel at a depth, in the camera's local axes.
    glm::vec3 ViewPoint(const glm::vec2& screen, float depth) const;

    float _fieldOfView = 60.0f;
    bool _orthographic = false;
    float _orthographicSize = 5.0f;
    float _near = 0.3f;
    float _far = 1000.0f;
    bool _main = true;
    glm::vec4 _background{0.0f, 0.0f, 0.0f, 1.0f};
    ClearFlags _clearFlags = ClearFlags::Skybox;
    float _depth = 0.0f;
    glm::vec2 _pixelSize{0.0f};
};

}  // namespace Engine
