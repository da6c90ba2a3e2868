#pragma once
// The gameplay's view of the camera: forwards each call to the component of the scene's
// camera rig that does the work (animation, movement, zoom bands, curve set, projection).
// A rig or component that is missing turns the call into nothing.
// Controllers take the first implementer they find, so it is listed before any stand-in.
#include "engine/core/TypeRegistry.h"
#include "framework/EntitySystem/IEntityComponentInit.h"
#include "gameplay/Services/PresentationServices.h"

class SystemHandler;

namespace TQ::Gameplay::CameraSystem {
class CameraController;
}

namespace TQ::Presentation::Services {

namespace GS = TQ::Gameplay::Services;

class CameraServices : public Engine::Object,
                       public IEntityComponentInit,
                       public GS::ICameraAnimationComponent,
                       public GS::ICameraMovementComponent,
                       public GS::ICameraStateHandlerComponent,
                       public GS::ICameraParameters,
                       public GS::ICameraViewComponent,
                       public GS::ICameraController {
public:
    void Initialize(EntitySystem& system) override;
    // Tests: a rig outside any system list.
    void SetRig(TQ::Gameplay::CameraSystem::CameraController* rig) { _rig = rig; }

    void ShowPoint(const glm::vec3& point, float zoom, std::function<void()> callback) override;
    void ShowPointWithOffset(const glm::vec3& point, float zoom, const glm::vec2& angleOffset) override;
    void Zoom(float zoom, std::function<void()> callback, float customSpeed) override;
    void Zoomed() override;
    void ResetOffset() override;
    void SetAngleOffset(const glm::vec2& offset) override;

    bool IsObjectLocked() const override;
    void SetObjectLock(bool on) override;
    void SetLock(bool on) override;
    void SetZoomLock(bool on) override;
    void SetMaxZoom(float zoom) override;

    // Empty while the zoom is in no band.
    std::string CurrentStateName() const override;
    void SetCameraType(GS::CameraParameterType type) override;
    bool IsOrtho() const override;
    void SetOrthographic(bool on) override;
    void ResetCamera() override;

private:
    TQ::Gameplay::CameraSystem::CameraController* Rig() const;
    template <class T>
    T* Part() const;

    SystemHandler* _systems = nullptr;
    TQ::Gameplay::CameraSystem::CameraController* _rig = nullptr;
};

}  // namespace TQ::Presentation::Services
