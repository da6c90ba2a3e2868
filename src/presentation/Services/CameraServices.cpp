/*
 * Passes the gameplay's camera calls on to the camera rig's components. Initialize stores the
 * system handler, Rig finds the controller, and Part picks the component of the wanted type from
 * it. Both lookups run again at every call, so nothing found is cached and a rig that appears late
 * is picked up by the next call. Calls made before that are dropped, not queued.
 */
#include "presentation/Services/CameraServices.h"

#include "engine/core/TypeReflection.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "presentation/CameraSystem/CameraAnimationComponent.h"
#include "presentation/CameraSystem/CameraController.h"
#include "presentation/CameraSystem/CameraMovementComponent.h"
#include "presentation/CameraSystem/CameraParameters.h"
#include "presentation/CameraSystem/CameraStateHandlerComponent.h"
#include "presentation/CameraSystem/CameraViewComponent.h"

namespace TQ::Presentation::Services {

using namespace TQ::Gameplay::CameraSystem;

void CameraServices::Initialize(EntitySystem& system) { _systems = system.Systems(); }

// Looked up at each call: the rig may boot after the controllers that call it.
CameraController* CameraServices::Rig() const { return _rig ? _rig : _systems ? _systems->GetSystemOfType<CameraController>() : nullptr; }

// The type of the pointer selects the component, so each caller names the one it needs. Part stays
// null without a rig, which is why every use tests the result.
template <class T>
T* CameraServices::Part() const {
    CameraController* rig = Rig();
    T* part = nullptr;
    if (rig) rig->TryGetEntityComponent(part);
    return part;
}

// With no animation component the callback is dropped without being called, so a caller must not
// count on it to go on.
void CameraServices::ShowPoint(const glm::vec3& point, float zoom, std::function<void()> callback) {
    if (auto* a = Part<CameraAnimationComponent>()) a->ShowPoint(point, zoom, std::move(callback));
}

void CameraServices::ShowPointWithOffset(const glm::vec3& point, float zoom, const glm::vec2& angleOffset) {
    if (auto* a = Part<CameraAnimationComponent>()) a->ShowPointWithOffset(point, zoom, angleOffset);
}

// As in ShowPoint, the callback is lost when there is no component to take it.
void CameraServices::Zoom(float zoom, std::function<void()> callback, float customSpeed) {
    if (auto* a = Part<CameraAnimationComponent>()) a->Zoom(zoom, std::move(callback), customSpeed);
}

void CameraServices::Zoomed() {
    if (auto* a = Part<CameraAnimationComponent>()) a->Zoomed();
}

void CameraServices::ResetOffset() {
    if (auto* a = Part<CameraAnimationComponent>()) a->ResetOffset();
}

void CameraServices::SetAngleOffset(const glm::vec2& offset) {
    if (auto* a = Part<CameraAnimationComponent>()) a->SetOffset(offset);
}

// False means either unlocked or no movement component to ask.
bool CameraServices::IsObjectLocked() const {
    auto* m = Part<CameraMovementComponent>();
    return m && m->ObjectLock;
}

// The lock lives in the movement component alone: set while that is missing, it is not remembered
// for later.
void CameraServices::SetObjectLock(bool on) {
    if (auto* m = Part<CameraMovementComponent>()) m->ObjectLock = on;
}

void CameraServices::SetLock(bool on) {
    if (auto* m = Part<CameraMovementComponent>()) m->Lock = on;
}

void CameraServices::SetZoomLock(bool on) {
    if (auto* m = Part<CameraMovementComponent>()) m->ZoomLock = on;
}

void CameraServices::SetMaxZoom(float zoom) {
    if (auto* m = Part<CameraMovementComponent>()) m->SetMaxZoom(zoom);
}

// An empty name stands for a missing rig or component as well as for no current state.
std::string CameraServices::CurrentStateName() const {
    auto* s = Part<CameraStateHandlerComponent>();
    return s && s->CurrentState() ? s->CurrentState()->Name() : std::string();
}

// The cast goes through the number, so a value added to or moved in one enum needs the same number
// in the other.
void CameraServices::SetCameraType(GS::CameraParameterType type) {
    // The two enums share their values.
    if (auto* p = Part<CameraParameters>()) p->SetParameters(static_cast<TQ::Gameplay::CameraSystem::CameraParameterType>(int(type)));
}

// A missing view component also reads as not orthographic.
bool CameraServices::IsOrtho() const {
    auto* v = Part<CameraViewComponent>();
    return v && v->IsOrtho();
}

void CameraServices::SetOrthographic(bool on) {
    if (auto* v = Part<CameraViewComponent>()) v->SetOrthographic(on);
}

// Goes to the rig itself, not to one of its components.
void CameraServices::ResetCamera() {
    if (auto* rig = Rig()) rig->ResetCamera();
}

}  // namespace TQ::Presentation::Services

ENGINE_TYPE(TQ::Presentation::Services::CameraServices, "TQ.Presentation.Services.CameraServices", IEntityComponentInit);
