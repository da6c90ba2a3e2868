#pragma once
// A screen-space anchor: the angle between a target seen from a start point and the world
// point under the anchor at the target's depth.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"

class CanvasAdapterPoint : public Engine::Component {
public:
    // The registered anchor, else the first one found in the scene (then registered).
    static CanvasAdapterPoint* Instance();

    // Camera is any camera with ScreenToWorldPoint(glm::vec3 screen x, y, depth) -> world.
    template <class Camera>
    float GetDeltaAngle(const Camera& camera, Engine::GameObject& target, const glm::vec3& startPoint) const {
        glm::vec3 targetPosition = target.transform().Position();
        float depth = Depth(target, startPoint);
        glm::vec2 anchor = ScreenPosition();
        return DeltaAngle(targetPosition, startPoint, camera.ScreenToWorldPoint(glm::vec3(anchor, depth)));
    }

    // The anchor's position in screen pixels.
    glm::vec2 ScreenPosition() const;

    // Distance from start point to target, less the target's world x scale.
    static float Depth(const Engine::GameObject& target, const glm::vec3& startPoint);
    // Minus the angle in degrees between target - startPoint and target - w; 0 when either is null.
    static float DeltaAngle(const glm::vec3& target, const glm::vec3& startPoint, const glm::vec3& w);

private:
    static inline Engine::WeakRef<CanvasAdapterPoint> _instance;
};
