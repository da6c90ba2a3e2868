#pragma once
// Switches the camera between perspective and orthographic projection (V key or the
// projection button) and scales the sky sphere to match.
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/core/TypeRegistry.h"
#include "presentation/CameraSystem/ICameraComponent.h"

namespace TQ::Gameplay::CameraSystem {

class CameraViewComponent : public Engine::Object, public ICameraComponentInit, public ICameraComponentUpdate {
public:
    static constexpr float SkyScale = 50.0f;

    bool IsOrtho() const;

    void Init(CameraController& cameraSystem) override;
    // A V press (latched per frame by the controller) toggles; the input lock does not apply.
    void Step(float delta, CameraController& cameraSystem) override;
    void ChangeView();
    void SetOrthographic(bool on);
    void UpdateImage();
    void SetSky(Engine::GameObject* sky, float orthoFactor) { _skybox = sky; _skybomod = orthoFactor; }

    static void Reflect(Engine::TypeBuilder<CameraViewComponent>& t);

private:
    Engine::Ref<Engine::Button> _changeButton;
    std::vector<std::shared_ptr<Engine::Sprite>> _sprite;
    Engine::Ref<Engine::GameObject> _skybox;
    float _skybomod = 1.0f;
    CameraController* _cameraSystem = nullptr;
};

}  // namespace TQ::Gameplay::CameraSystem
