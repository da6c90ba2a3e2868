/*
 * Builds the scene and the camera components in SetUp(), but leaves them unattached until Boot()
 * adds them to the controller and initializes it. Between the two calls a test can change
 * parameters, states or speeds. After Boot() time moves only through Frame() and Frames(), and
 * Press() feeds the pointer into the input system. Results are read from the shared camera, rig
 * and component members.
 */
#pragma once
// An orbit camera rig on a headless runtime: planet target at the origin, the rig 15 units
// away, a pivot and the camera under it, and every camera component of the game.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"
#include "framework/InputSystem/InputSystem.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "presentation/CameraSystem/CameraAnimationComponent.h"
#include "presentation/CameraSystem/CameraController.h"
#include "presentation/CameraSystem/CameraMovementComponent.h"
#include "presentation/CameraSystem/CameraParameters.h"
#include "presentation/CameraSystem/CameraRaycastComponent.h"
#include "presentation/CameraSystem/CameraSoundComponent.h"
#include "presentation/CameraSystem/CameraStateHandlerComponent.h"
#include "presentation/CameraSystem/CameraViewComponent.h"

namespace CameraTest {

using namespace TQ::Gameplay::CameraSystem;

// Makes a camera state with only a name and a zoom value; all other settings keep their defaults.
inline std::shared_ptr<CameraState> Band(const char* name, float zoom) {
    auto s = std::make_shared<CameraState>();
    s->SetName(name);
    s->SetZoomValue(zoom);
    return s;
}

class CameraFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed portrait size keeps results that depend on screen position the same on every
        // machine.
        Engine::Input::SetScreenSize({540, 960});
        inputObject = runtime.CreateObject("InputSystem");
        input = inputObject->AddComponent<InputSystem>();
        planet = runtime.CreateObject("Planet");
        systemsObject = runtime.CreateObject("Systems");
        systems = systemsObject->AddComponent<SystemHandler>();
        rig = runtime.CreateObject("CameraRig");
        rig->transform().SetPosition({0, 0, -15});
        // Camera hangs under pivot and pivot under rig, so turning or moving a parent carries the
        // camera along.
        pivot = runtime.CreateObject("Pivot", rig);
        cameraObject = runtime.CreateObject("Camera", pivot);
        camera = cameraObject->AddComponent<Engine::Camera>();
        controller = rig->AddComponent<CameraController>();
        controller->SetCamera(camera);

        auto curves = std::make_shared<CameraCurveParameters>();
        // Both curves rise linearly over zoom 0 to 1, which makes expected values easy to work
        // out: zoom 0.3 gives a field of view of 30 + 0.3 * 30 = 39 and an orthographic size of 3
        // + 0.3 * 4 = 4.2.
        curves->FOVCurve = Engine::AnimationCurve::Linear(0, 30, 1, 60);
        curves->OrthoSizeCurve = Engine::AnimationCurve::Linear(0, 3, 1, 7);
        parameters = std::make_shared<CameraParameters>();
        // All five entries share one object, so a change to curves through any of them shows in
        // the others.
        parameters->SetCurves({curves, curves, curves, curves, curves});
        movement = std::make_shared<CameraMovementComponent>();
        movement->SetTarget(planet);
        movement->SetPivot(pivot);
        states = std::make_shared<CameraStateHandlerComponent>();
        // The zoom values are deliberately not in ascending or descending order, so nothing may
        // rely on the list being sorted.
        states->SetStates({Band("Far", 1.0f), Band("Near", 0.3f), Band("Middle", 0.6f)});
        animation = std::make_shared<CameraAnimationComponent>();
        animation->SetSpeeds(5.0f, 5.0f);
        raycast = std::make_shared<CameraRaycastComponent>();
        view = std::make_shared<CameraViewComponent>();
        sound = std::make_shared<CameraSoundComponent>();
    }

    // Call once per test, after any changes to the components. All of them are added before
    // Initialize(), so each can find the others there.
    void Boot() {
        controller->AddEntityComponent(parameters);
        controller->AddEntityComponent(movement);
        controller->AddEntityComponent(states);
        controller->AddEntityComponent(animation);
        controller->AddEntityComponent(raycast);
        controller->AddEntityComponent(view);
        controller->AddEntityComponent(sound);
        controller->Initialize(*systems);
    }

    // One frame of one fixed step.
    void Frame(float dt = 0.02f) { runtime.Step(dt); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // The default point is the centre of the 540 by 960 screen. Only a press is sent; no release
    // follows.
    void Press(glm::vec2 at = {270, 480}) {
        Engine::PointerEventData e;
        e.position = at;
        input->PointerDown(e);
    }
    // Where the camera sits, seen from the planet's centre.
    glm::vec3 CameraDirection() const {
        // A unit vector, so comparisons ignore the distance. It needs the camera and the planet at
        // different positions, since a zero vector cannot be normalized.
        return glm::normalize(camera->transform().Position() - planet->transform().Position());
    }

    // Owns every object behind the raw pointers below. Declared first, it is destroyed last, after
    // the fixture has let go of its shared components.
    Engine::Runtime runtime;
    Engine::GameObject* inputObject = nullptr;
    InputSystem* input = nullptr;
    Engine::GameObject* planet = nullptr;
    Engine::GameObject* systemsObject = nullptr;
    SystemHandler* systems = nullptr;
    Engine::GameObject* rig = nullptr;
    Engine::GameObject* pivot = nullptr;
    Engine::GameObject* cameraObject = nullptr;
    Engine::Camera* camera = nullptr;
    CameraController* controller = nullptr;
    std::shared_ptr<CameraParameters> parameters;
    std::shared_ptr<CameraMovementComponent> movement;
    std::shared_ptr<CameraStateHandlerComponent> states;
    std::shared_ptr<CameraAnimationComponent> animation;
    std::shared_ptr<CameraRaycastComponent> raycast;
    std::shared_ptr<CameraViewComponent> view;
    std::shared_ptr<CameraSoundComponent> sound;
};

}  // namespace CameraTest
