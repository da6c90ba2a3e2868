/*
 * Converts between world space and screen pixels for a camera, using its transform's position and
 * rotation but not its scale. Pixels count from the top left with y down, and the screen's right
 * is the camera's -x. ViewMatrix applies that flip on the way to the screen and ViewPoint undoes
 * it on the way back, so the two must change together.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/TypeReflection.h"
#include "engine/input/Input.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"

namespace Engine {

// The first active camera with _main set wins, otherwise the first active one. The result is null
// when there is no runtime or no active camera.
Camera* Camera::Main() {
    Runtime* runtime = Runtime::Current();
    if (!runtime) return nullptr;
    Camera* first = nullptr;
    for (Camera* c : runtime->FindObjectsOfType<Camera>()) {
        if (!c->IsActiveAndEnabled()) continue;
        if (c->_main) return c;
        if (!first) first = c;
    }
    return first;
}

// An own size counts only when both sides are positive; otherwise the screen's is used. The last
// resort of 1 by 1 keeps Aspect from dividing by zero.
glm::vec2 Camera::PixelSize() const {
    if (_pixelSize.x > 0 && _pixelSize.y > 0) return _pixelSize;
    glm::vec2 s = Input::ScreenSize();
    return (s.x > 0 && s.y > 0) ? s : glm::vec2(1.0f);
}

float Camera::Aspect() const {
    glm::vec2 s = PixelSize();
    return s.x / s.y;
}

glm::mat4 Camera::ViewMatrix() const {
    // View space is x right, y up, z forward (depth): the inverse of the unscaled placement
    // with x turned round, since the screen's right is the camera's -x.
    const Transform& t = transform();
    glm::mat4 placement = glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
    return glm::scale(glm::mat4(1.0f), glm::vec3(-1, 1, 1)) * glm::inverse(placement);
}

glm::mat4 Camera::ProjectionMatrix() const {
    float aspect = Aspect();
    if (_orthographic) {
        // _orthographicSize is half the visible height: size 5 at aspect 2 shows 10 units high and
        // 20 wide.
        float h = _orthographicSize, w = h * aspect;
        return glm::orthoLH_NO(-w, w, -h, h, _near, _far);
    }
    return glm::perspectiveLH_NO(glm::radians(_fieldOfView), aspect, _near, _far);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
    glm::vec4 clip = ProjectionMatrix() * view;
    float w = _orthographic ? 1.0f : clip.w;
    // A point level with the camera has w 0, and the tiny value avoids dividing by it.
    if (std::abs(w) < 1e-12f) w = 1e-12f;
    glm::vec2 ndc(clip.x / w, clip.y / w);
    glm::vec2 size = PixelSize();
    // The z returned is the distance along the view axis, not a projected depth. It is negative
    // behind the camera, where x and y are still filled in, so callers must check it.
    return {(ndc.x + 1.0f) * 0.5f * size.x, (1.0f - ndc.y) * 0.5f * size.y, view.z};
}

// Takes pixels and a depth back to the camera's axes. At 800 by 600 with a 90 degree field of
// view, pixel (800, 0) has ndc (1, 1), and depth 3 gives (-4, 3, 3).
glm::vec3 Camera::ViewPoint(const glm::vec2& screen, float depth) const {
    glm::vec2 size = PixelSize();
    glm::vec2 ndc(screen.x / size.x * 2.0f - 1.0f, 1.0f - screen.y / size.y * 2.0f);
    float aspect = Aspect();
    // In the camera's own axes, where the screen's right is -x.
    if (_orthographic) return {-ndc.x * _orthographicSize * aspect, ndc.y * _orthographicSize, depth};
    float tanHalf = std::tan(glm::radians(_fieldOfView) * 0.5f);
    return {-ndc.x * tanHalf * aspect * depth, ndc.y * tanHalf * depth, depth};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    const Transform& t = transform();
    return t.Position() + t.Rotation() * ViewPoint(glm::vec2(screen), screen.z);
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    const Transform& t = transform();
    glm::vec3 nearPoint = t.Position() + t.Rotation() * ViewPoint(screen, _near);
    // Orthographic rays are all parallel; perspective rays fan out from the camera's position
    // through the near plane. The latter needs _near above 0, or there is no direction to
    // normalize.
    glm::vec3 direction = _orthographic ? t.Forward() : glm::normalize(nearPoint - t.Position());
    return {nearPoint, direction};
}

// Leaves _main as it is, so copying from the main camera does not mark a second one. The transform
// is not copied either.
void Camera::CopyFrom(const Camera& other) {
    _fieldOfView = other._fieldOfView;
    _orthographic = other._orthographic;
    _orthographicSize = other._orthographicSize;
    _near = other._near;
    _far = other._far;
    _background = other._background;
    _clearFlags = other._clearFlags;
    _depth = other._depth;
    _pixelSize = other._pixelSize;
}

void Camera::Reflect(TypeBuilder<Camera>& t) {
    t.Field("_fieldOfView", &Camera::_fieldOfView)
        .Field("_orthographic", &Camera::_orthographic)
        .Field("_orthographicSize", &Camera::_orthographicSize)
        .Field("_near", &Camera::_near)
        .Field("_far", &Camera::_far)
        .Field("_main", &Camera::_main)
        .Field("_depth", &Camera::_depth)
        .Custom([](Camera& c, const Json& j) {
            if (auto it = j.find("_background"); it != j.end() && it->is_array() && it->size() == 4)
                c._background = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(), (*it)[3].get<float>()};
            // A missing value, one of another type or one outside 1 to 4 leaves the current flags
            // in place.
            if (auto it = j.find("_clearFlags"); it != j.end() && it->is_number_integer() && it->get<int>() >= 1 && it->get<int>() <= 4)
                c._clearFlags = ClearFlags(it->get<int>());
        });
}

}  // namespace Engine

ENGINE_TYPE(Engine::Camera, "Engine.Camera", Engine::Component);
