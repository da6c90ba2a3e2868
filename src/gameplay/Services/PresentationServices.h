#pragma once
// What the gameplay controllers call in the planet presentation (camera, borders,
// orblings, battle display). The presentation lives in a higher layer and implements these;
// controllers find an implementation among the components of the entity hosts and skip the
// call when there is none.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <any>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Template.h"
#include "world/Services/CountrySelectionType.h"

class SphereObject;

namespace TQ::Gameplay::Services {

using TQ::Gameplay::Planet::CountrySelectionType;

enum class CameraParameterType { CLASSIC = 0, SHOP = 1, COUNTRY_SELECT = 2, CUTSCENE = 3, PLANNING = 4 };
enum class BallActiveCondition { ZOOM_VIEW = 0, DUPLICATE_VIEW = 1, EXPLORED_VIEW = 2, NOT_BATTLE = 3 };
enum class CutsceneType { CAMERA_LOCK = 0, ANIMATION = 1 };

// The camera host itself (CameraController).
class ICameraController {
public:
    virtual ~ICameraController() = default;
    // Stops the camera's running sequences and returns it to its normal view.
    virtual void ResetCamera() = 0;
};

// The camera's ray under the pointer (the camera's raycast component).
class ICameraRaycaster {
public:
    virtual ~ICameraRaycaster() = default;
    // Null while locked or when there is no pointer.
    virtual std::optional<Engine::Ray> PointerRay() const = 0;
    virtual float MaxRayDistance() const { return 50.0f; }
    virtual unsigned LayerMask() const { return Engine::Physics::AllLayers; }
};

// A raycaster whose ray is set by hand; it counts the rays asked for.
class RecordingCameraRaycaster : public ICameraRaycaster {
public:
    std::optional<Engine::Ray> ray;
    mutable int requests = 0;
    std::optional<Engine::Ray> PointerRay() const override {
        ++requests;
        return ray;
    }
};

// The camera's flights (CameraAnimationComponent).
class ICameraAnimationComponent {
public:
    virtual ~ICameraAnimationComponent() = default;
    // A negative zoom keeps the zoom; the callback may be empty.
    virtual void ShowPoint(const glm::vec3& point, float zoom, std::function<void()> callback) = 0;
    virtual void ShowPointWithOffset(const glm::vec3& point, float zoom, const glm::vec2& angleOffset) = 0;
    // customSpeed 0 means the component's own speed.
    virtual void Zoom(float zoom, std::function<void()> callback, float customSpeed) = 0;
    // Stops every running camera animation.
    virtual void Zoomed() = 0;
    virtual void ResetOffset() = 0;
    virtual void SetAngleOffset(const glm::vec2& offset) = 0;
};

// Drag, pinch and zoom limits of the camera (CameraMovementComponent).
class ICameraMovementComponent {
public:
    virtual ~ICameraMovementComponent() = default;
    virtual bool IsObjectLocked() const = 0;
    virtual void SetObjectLock(bool on) = 0;
    virtual void SetLock(bool on) = 0;
    virtual void SetZoomLock(bool on) = 0;
    virtual void SetMaxZoom(float zoom) = 0;
};

// The zoom band the camera is in (CameraStateHandlerComponent); the asset name of the band.
class ICameraStateHandlerComponent {
public:
    virtual ~ICameraStateHandlerComponent() = default;
    virtual std::string CurrentStateName() const = 0;
};

// The camera's curve set (CameraParameters) and its projection (CameraViewComponent).
class ICameraParameters {
public:
    virtual ~ICameraParameters() = default;
    virtual void SetCameraType(CameraParameterType type) = 0;
};
class ICameraViewComponent {
public:
    virtual ~ICameraViewComponent() = default;
    virtual bool IsOrtho() const = 0;
    virtual void SetOrthographic(bool on) = 0;
};

// Country-selection look of the planet: border materials (BorderMaterialController), the
// painter's outline mode (CountryBorderPainter), the planet camera's flight target
// (PlanetCameraController) and the country panel switch (CountryView).
class IBorderMaterialController {
public:
    virtual ~IBorderMaterialController() = default;
    virtual void SetSelectionType(CountrySelectionType type) = 0;
    virtual void SetTargetZoomMultiplier(float multiplier) = 0;
};
class ICountryBorderPaintType {
public:
    virtual ~ICountryBorderPaintType() = default;
    virtual void SetPaintType(CountrySelectionType type) = 0;
};
class IPlanetCameraController {
public:
    virtual ~IPlanetCameraController() = default;
    virtual void SetSelectionType(CountrySelectionType type) = 0;
    // Held while the planning mode runs.
    virtual bool LockOffset() const = 0;
    virtual void SetLockOffset(bool locked) = 0;
    // The next selection flight ignores its angle offset, once.
    virtual void SetSkipOffset(bool skip) = 0;
};
class ICountryView {
public:
    virtual ~ICountryView() = default;
    virtual void SetEnabled(bool on) = 0;
};

// Visibility conditions of the orblings (OrblingHandler).
class IOrblingHandler {
public:
    virtual ~IOrblingHandler() = default;
    virtual void SetActiveBalls(BallActiveCondition condition, bool active) = 0;
    virtual void SetActiveBall(const std::string& key, BallActiveCondition condition, bool active) = 0;
    // The small orbling standing on the region; null for a key without one.
    virtual SphereObject* GetRegionBallTransform(const std::string& regionKey) = 0;
};

// The camera's cut-scenes (CutsceneSystem). An ANIMATION cut-scene starts at once, a
// CAMERA_LOCK one after a camera flight; the callback may be empty.
class ICutsceneSystem {
public:
    virtual ~ICutsceneSystem() = default;
    virtual void StartCutscene(const Engine::TemplateRef& cutscene, CutsceneType type, std::function<void()> callback,
                               std::vector<std::any> arguments) = 0;
    // Raised when a cut-scene has ended, after its callback.
    virtual Engine::Event<>& CutsceneEnded() = 0;
    // Whether a cut-scene runs now, and the frame (Engine::Time::FrameCount) the last one
    // ended in; -1 before any end. A listener armed late sees an end it missed this frame.
    virtual bool CutsceneRunning() const = 0;
    virtual long LastCutsceneEndFrame() const = 0;
};

// The battle display (BattleVisual): raised when a battle the player attacked has been shown.
class IBattleVisual {
public:
    virtual ~IBattleVisual() = default;
    virtual Engine::Event<>& OnBattleVisualCompleted() = 0;
};

}  // namespace TQ::Gameplay::Services
