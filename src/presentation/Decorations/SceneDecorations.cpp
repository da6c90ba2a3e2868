/*
 * Gives scene objects small behaviours that share no state with one another. Those that move over
 * time hand the frame time from Update to a method taking dt, so the motion depends on elapsed
 * time and not on the frame count. The grid of pets is laid out once, in Start.
 */
#include "presentation/Decorations/SceneDecorations.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <numbers>

#include "engine/anim/Animator.h"
#include "engine/core/TypeReflection.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

ENGINE_TYPE(SkyboxforCamera, "SkyboxforCamera", Engine::Component);
ENGINE_TYPE(AutoRotate, "AutoRotate", Engine::Component);
ENGINE_TYPE(BallSprayVisual, "BallSprayVisual", Engine::Component);
ENGINE_TYPE(PetSpawnTest, "PetSpawnTest", Engine::Component);
ENGINE_TYPE(FightAnimation, "FightAnimation", SphereObject);
ENGINE_TYPE(BannerCanvasOffset, "BannerCanvasOffset", Engine::Component);

void SkyboxforCamera::Update() {
    auto* target = _target.Get();
    auto* camera = _camera.Get();
    // A world rotation goes into a local one, so the two agree as long as the target's parent is
    // not turned.
    if (target && camera) target->transform().SetLocalRotation(camera->transform().Rotation());
}

void SkyboxforCamera::Reflect(Engine::TypeBuilder<SkyboxforCamera>& t) {
    t.Field("target", &SkyboxforCamera::_target).Field("camera", &SkyboxforCamera::_camera);
}

void AutoRotate::Update() { Turn(Engine::Time::DeltaTime()); }

void AutoRotate::Turn(float dt) {
    // Speed is in degrees a second: 90 over half a second turns by 45 degrees.
    const float step = glm::radians(Speed * dt);
    glm::quat turn(1, 0, 0, 0);
    // Rotations do not commute, so the order of these three lines matters. With all flags set the
    // product is Y * X * Z, which applies Z first, then X, then Y.
    if (RotateOnZ) turn = turn * glm::angleAxis(step, glm::vec3(0, 0, 1));
    if (RotateOnX) turn = glm::angleAxis(step, glm::vec3(1, 0, 0)) * turn;
    if (RotateOnY) turn = glm::angleAxis(step, glm::vec3(0, 1, 0)) * turn;
    // About the object's own axes.
    transform().SetLocalRotation(transform().LocalRotation() * turn);
}

void AutoRotate::Reflect(Engine::TypeBuilder<AutoRotate>& t) {
    t.Field("Speed", &AutoRotate::Speed)
        .Field("RotateOnX", &AutoRotate::RotateOnX)
        .Field("RotateOnY", &AutoRotate::RotateOnY)
        .Field("RotateOnZ", &AutoRotate::RotateOnZ);
}

void BallSprayVisual::Update() { Step(Engine::Time::DeltaTime()); }

void BallSprayVisual::Step(float dt) {
    _t += dt;
    // Keeping _t between 0 and pi keeps the sine from going negative: the child rises from 0 to 1
    // and sinks back in about 3.14 seconds, then starts over.
    if (_t > std::numbers::pi_v<float>) _t = 0.0f;
    auto* ball = _ball.Get();
    // Sets the whole local position, so any sideways offset of the child is lost.
    if (ball && ball->ChildCount() > 0) ball->Child(0)->transform().SetLocalPosition(glm::vec3(0, 1, 0) * std::sin(_t));
}

void BallSprayVisual::Reflect(Engine::TypeBuilder<BallSprayVisual>& t) { t.Field("ball", &BallSprayVisual::_ball); }

void PetSpawnTest::Start() {
    // At least one column, since the count is a divisor below.
    const int columns = _columns > 0 ? _columns : 1;
    // Rounds up so a part-filled row counts: 7 pets in 3 columns give (7 + 2) / 3 = 3 rows.
    const int rows = (int(_pets.size()) + columns - 1) / columns;
    // The top left cell of a grid centred on this object, with cells one unit apart. Three columns
    // and three rows put it at (-1, 1) from the centre.
    const glm::vec3 corner = transform().Position() + glm::vec3(-float(columns - 1) / 2.0f, float(rows - 1) / 2.0f, 0.0f);
    for (size_t i = 0; i < _pets.size(); ++i) {
        auto source = _pets[i].Get();
        // The cell comes from the index, so an empty slot leaves a gap and the other pets keep
        // their places.
        if (!source) continue;
        Engine::GameObject* pet = runtime().Instantiate(*source);
        // Index 4 in 3 columns gives column 1, row 1.
        const int column = int(i) % columns, row = int(i) / columns;
        pet->transform().SetPosition(corner + glm::vec3(float(column), -float(row), 0.0f));
        // Multiplies the template's own scale, so its proportions are kept.
        pet->transform().SetLocalScale(pet->transform().LocalScale() * _size);
    }
}

void PetSpawnTest::Reflect(Engine::TypeBuilder<PetSpawnTest>& t) {
    t.Field("pets", &PetSpawnTest::_pets).Field("columns", &PetSpawnTest::_columns).Field("size", &PetSpawnTest::_size);
}

void FightAnimation::Reflect(Engine::TypeBuilder<FightAnimation>& t) {
    t.Field("animators", &FightAnimation::_animators).Field("renderers", &FightAnimation::_renderers);
}
