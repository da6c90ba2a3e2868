/*
 * Toggles the controller's camera between perspective and orthographic and brings the button image
 * and the sky scale into line. Init stores the controller through which the other methods reach
 * the camera; before it, IsOrtho gives false and no projection is changed. The key in Step and the
 * button's click both end in ChangeView, and both ways of setting the projection finish in
 * UpdateImage, which reads the state back from the camera instead of keeping a copy.
 */
#include "presentation/CameraSystem/CameraViewComponent.h"

#include "engine/core/TypeReflection.h"
#include "engine/scene/Transform.h"
#include "presentation/CameraSystem/CameraController.h"

namespace TQ::Gameplay::CameraSystem {

bool CameraViewComponent::IsOrtho() const {
    Engine::Camera* camera = _cameraSystem ? _cameraSystem->Camera() : nullptr;
    return camera && camera->Orthographic();
}

void CameraViewComponent::Init(CameraController& cameraSystem) {
    _cameraSystem = &cameraSystem;
    // Expects to run once: a second listener would make one click toggle twice.
    if (auto* button = _changeButton.Get()) button->onClick += [this] { ChangeView(); };
}

void CameraViewComponent::Step(float, CameraController& cameraSystem) {
    if (cameraSystem.ConsumeKeyDown(Engine::KeyCode::V)) ChangeView();
}

void CameraViewComponent::ChangeView() {
    Engine::Camera* camera = _cameraSystem ? _cameraSystem->Camera() : nullptr;
    if (camera) camera->SetOrthographic(!camera->Orthographic());
    UpdateImage();
}

void CameraViewComponent::SetOrthographic(bool on) {
    Engine::Camera* camera = _cameraSystem ? _cameraSystem->Camera() : nullptr;
    if (camera) camera->SetOrthographic(on);
    UpdateImage();
}

void CameraViewComponent::UpdateImage() {
    bool ortho = IsOrtho();
    if (auto* button = _changeButton.Get()) {
        // Index 0 is the perspective image and 1 the orthographic one; a shorter list leaves the
        // button's image as it was.
        size_t index = ortho ? 1 : 0;
        if (auto* image = button->GetComponent<Engine::Image>(); image && index < _sprite.size()) image->SetSprite(_sprite[index]);
    }
    // With _skybomod at 1.5 the sky gets scale 75 in orthographic and 50 in perspective.
    if (auto* sky = _skybox.Get()) sky->transform().SetLocalScale(glm::vec3(ortho ? SkyScale * _skybomod : SkyScale));
}

void CameraViewComponent::Reflect(Engine::TypeBuilder<CameraViewComponent>& t) {
    t.Field("_changeButton", &CameraViewComponent::_changeButton)
        .Field("_sprite", &CameraViewComponent::_sprite)
        .Field("_skybox", &CameraViewComponent::_skybox)
        .Field("_skybomod", &CameraViewComponent::_skybomod);
}

}  // namespace TQ::Gameplay::CameraSystem

using namespace TQ::Gameplay::CameraSystem;
ENGINE_TYPE(CameraViewComponent, "TQ.Gameplay.CameraSystem.CameraViewComponent", ICameraComponentInit, ICameraComponentUpdate);
