/*
 * Locates the scene's anchor and does the geometry for its angle query. The anchor's screen
 * position and the target's depth go through the camera to give a world point w, and DeltaAngle
 * then compares the directions from the start point and from w to the target.
 */
#include "framework/GlobalUtils/CanvasAdapterPoint.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

#include "engine/core/TypeReflection.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/RectTransform.h"

CanvasAdapterPoint* CanvasAdapterPoint::Instance() {
    // The reference is weak, so a destroyed anchor leads to a new search.
    if (auto* known = _instance.Get()) return known;
    auto* runtime = Engine::Runtime::Current();
    CanvasAdapterPoint* found = runtime ? runtime->FindObjectOfType<CanvasAdapterPoint>() : nullptr;
    _instance = found;
    return found;
}

glm::vec2 CanvasAdapterPoint::ScreenPosition() const {
    if (auto* rect = Engine::RectTransform::Of(gameObject())) return rect->LocalPointToScreenPoint({0.0f, 0.0f});
    glm::vec3 p = transform().Position();
    return {p.x, p.y};
}

float CanvasAdapterPoint::Depth(const Engine::GameObject& target, const glm::vec3& startPoint) {
    // A target 10 units away with x scale 2 gives depth 8.
    return glm::distance(target.transform().Position(), startPoint) - target.transform().LossyScale().x;
}

float CanvasAdapterPoint::DeltaAngle(const glm::vec3& target, const glm::vec3& startPoint, const glm::vec3& w) {
    glm::vec3 u = target - startPoint;
    glm::vec3 v = target - w;
    double denominator = std::sqrt(static_cast<double>(glm::dot(u, u)) * static_cast<double>(glm::dot(v, v)));
    if (denominator < 1e-15) return 0.0f;
    // Rounding can push the quotient slightly past 1, where acos yields NaN. Target (0,0,0), start
    // (-1,0,0) and w (0,-1,0) give cosine 0 and a result of -90.
    double cosine = std::clamp(static_cast<double>(glm::dot(u, v)) / denominator, -1.0, 1.0);
    return static_cast<float>(-std::acos(cosine) * 180.0 / 3.14159265358979323846);
}

ENGINE_TYPE(CanvasAdapterPoint, "CanvasAdapterPoint", Engine::Component);
