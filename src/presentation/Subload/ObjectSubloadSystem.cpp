#include "presentation/Subload/ObjectSubloadSystem.h"

#include <span>

#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "presentation/CameraSystem/CameraController.h"
#include "presentation/CameraSystem/CameraMovementComponent.h"

namespace TQ::Gameplay::SubloadSystem {

ENGINE_TYPE(ObjectSubloadSystem, "TQ.Gameplay.SubloadSystem.ObjectSubloadSystem", CameraSystem::ICameraComponentInit,
            CameraSystem::ICameraComponentUpdate);

void ObjectSubloadSystem::Reflect(Engine::TypeBuilder<ObjectSubloadSystem>& t) {
    t.Field("_constraintRotation", &ObjectSubloadSystem::_constraintRotation)
        .Field("_enabled", &ObjectSubloadSystem::_enabled)
        .Field("_fovScaleMultiplier", &ObjectSubloadSystem::_fovScaleMultiplier)
        .Field("_subloadableMask", &ObjectSubloadSystem::_subloadableMask)
        .Field("_triggerObject", &ObjectSubloadSystem::_triggerObject);
}

void ObjectSubloadSystem::Init(CameraSystem::CameraController& cameraSystem) {
    _cameraMovement = nullptr;
    cameraSystem.TryGetEntityComponent(_cameraMovement);
    if (auto* trigger = _triggerObject.Get()) _triggerScale = trigger->transform().LocalScale();
    _colliders.assign(BufferSize, nullptr);
    _currentObjects.clear();
    _currentObjects.reserve(BufferSize);
    _current.clear();
    _current.reserve(BufferSize);
    _lastObjects.clear();
    _lastObjects.reserve(BufferSize);
}

void ObjectSubloadSystem::Step(float, CameraSystem::CameraController& cameraSystem) {
    if (!_enabled) return;
    auto* trigger = _triggerObject.Get();
    Engine::Camera* camera = cameraSystem.Camera();
    if (!trigger || !camera) {
        if (!_warned) Engine::Log::Warning("ObjectSubloadSystem: no trigger box or camera, nothing is sub-loaded");
        _warned = true;
        return;
    }
    if (_colliders.size() != BufferSize) _colliders.assign(BufferSize, nullptr);

    if (_constraintRotation && _cameraMovement) trigger->transform().SetLocalRotation(_cameraMovement->PivotRotation());
    float f = camera->FieldOfView() * _fovScaleMultiplier;
    trigger->transform().SetLocalScale({_triggerScale.x * f, _triggerScale.y * f, _triggerScale.z});
    glm::vec3 half{_triggerScale.x * f * 0.5f, _triggerScale.y * f * 0.5f, _triggerScale.z * 0.5f};

    size_t found = Engine::Physics::OverlapBoxNonAlloc(trigger->transform().Position(), half, trigger->transform().Rotation(),
                                                       std::span<Engine::Collider*>(_colliders), _subloadableMask);
    _currentObjects.clear();
    _current.clear();
    for (size_t i = 0; i < found; ++i) {
        Engine::GameObject* object = _colliders[i] ? _colliders[i]->gameObject() : nullptr;
        auto* subload = object ? object->GetComponent<ISubloadObject>() : nullptr;
        if (!subload) continue;
        if (_currentObjects.emplace(std::string_view(subload->Key()), subload).second) _current.push_back({object, subload});
    }
    for (auto& last : _lastObjects) {
        if (!last.Object.Get()) continue;  // destroyed since
        auto it = _currentObjects.find(std::string_view(last.Subload->Key()));
        if (it == _currentObjects.end() || it->second != last.Subload) last.Subload->SetActive(false);
    }
    for (auto& shown : _current) shown.Subload->SetActive(true);
    _lastObjects.swap(_current);
}

std::vector<std::string> ObjectSubloadSystem::ShownKeys() const {
    std::vector<std::string> keys;
    for (const auto& shown : _lastObjects)
        if (shown.Object.Get()) keys.push_back(shown.Subload->Key());
    return keys;
}

}  // namespace TQ::Gameplay::SubloadSystem
