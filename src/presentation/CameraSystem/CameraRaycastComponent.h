#pragma once
// Picking from the camera: rays through the pointer or a screen point, returning a hit
// point or a component of a wanted type on the hit object. Every ray is _maxRayDistance
// long; "nearest" means nearest to the camera.
#include <glm/glm.hpp>

#include <optional>
#include <utility>

#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "presentation/CameraSystem/ICameraComponent.h"

namespace TQ::Gameplay::CameraSystem {

class CameraRaycastComponent : public Engine::Object, public ICameraComponentInit {
public:
    // Every layer but 2, the layer rays ignore.
    static constexpr unsigned DefaultRaycastLayers = Engine::Physics::AllLayers & ~(1u << 2);

    // Object picks through screen points return nothing while set.
    bool Lock = false;

    void Init(CameraController& cameraSystem) override;
    void SetCamera(Engine::Camera* camera) { _actionCamera = camera; }
    Engine::Camera* ActionCamera() const { return _actionCamera; }
    float MaxRayDistance() const { return _maxRayDistance; }

    static glm::vec2 GetMousePosition();
    glm::vec3 GetPointByRay(unsigned layerMask, const glm::vec3& screenOffset) const;
    glm::vec3 GetPointByVector(unsigned layerMask, const glm::vec3& origin, const glm::vec3& direction) const;
    // The point of the last hit along the ray that carries T; zero when none.
    template <class T>
    glm::vec3 GetPointByRay(const glm::vec3& screenOffset) const {
        glm::vec3 point(0.0f);
        for (const auto& hit : All(RayAt(GetMousePosition() + glm::vec2(screenOffset)), Engine::Physics::AllLayers))
            if (hit.template GetComponent<T>()) point = hit.point;
        return point;
    }
    template <class T>
    std::pair<bool, T*> GetObjectByScreenPoint(const glm::vec2& screen, bool ignoreAnotherObjects) const {
        if (Lock || !_actionCamera) return {false, nullptr};
        Engine::Ray ray = RayAt(screen);
        if (!ignoreAnotherObjects) {
            auto hit = Engine::Physics::Raycast(ray, _maxRayDistance, DefaultRaycastLayers);
            T* t = hit ? hit->template GetComponent<T>() : nullptr;
            return {t != nullptr, t};
        }
        return Nearest<T>(All(ray, DefaultRaycastLayers));
    }
    template <class T>
    std::pair<bool, T*> GetObjectByRay(const glm::vec3& screenOffset, bool ignoreAnotherObjects) const {
        return GetObjectByScreenPoint<T>(GetMousePosition() + glm::vec2(screenOffset), ignoreAnotherObjects);
    }
    // Of everything a sphere touches along the ray, the nearest that carries T.
    template <class T>
    std::pair<bool, T*> GetObjectBySphereRay(const glm::vec3& screenOffset, float radius) const {
        if (Lock || !_actionCamera) return {false, nullptr};
        return Nearest<T>(Engine::Physics::SphereCastAll(RayAt(GetMousePosition() + glm::vec2(screenOffset)), radius,
                                                          _maxRayDistance, DefaultRaycastLayers));
    }
    template <class T>
    std::pair<bool, T*> GetObjectByVector(const glm::vec3& origin, const glm::vec3& direction) const {
        return Nearest<T>(All({origin, glm::normalize(direction)}, Engine::Physics::AllLayers));
    }
    template <class T>
    std::pair<bool, T*> GetObjectByWorldToScreenPoint(const glm::vec3& world) const {
        if (!_actionCamera) return {false, nullptr};
        return GetObjectByScreenPoint<T>(glm::vec2(_actionCamera->WorldToScreenPoint(world)), true);
    }

private:
    Engine::Ray RayAt(const glm::vec2& screen) const;
    std::vector<Engine::RaycastHit> All(const Engine::Ray& ray, unsigned mask) const {
        return Engine::Physics::RaycastAll(ray, _maxRayDistance, mask);
    }
    // Nearest to the camera by squared distance; the earlier hit wins a tie.
    template <class T>
    std::pair<bool, T*> Nearest(const std::vector<Engine::RaycastHit>& hits) const {
        glm::vec3 eye = _actionCamera ? _actionCamera->transform().Position() : glm::vec3(0.0f);
        T* best = nullptr;
        float bestDistance = 0.0f;
        for (const auto& hit : hits) {
            T* t = hit.template GetComponent<T>();
            if (!t) continue;
            glm::vec3 d = hit.point - eye;
            float sq = glm::dot(d, d);
            if (!best || sq < bestDistance) best = t, bestDistance = sq;
        }
        return {best != nullptr, best};
    }

    float _maxRayDistance = 50.0f;
    Engine::Camera* _actionCamera = nullptr;

public:
    static void Reflect(Engine::TypeBuilder<CameraRaycastComponent>& t);
};

}  // namespace TQ::Gameplay::CameraSystem
