#pragma once
// Small scene behaviours the scene switches on itself: a sky that turns with the camera, a
// slow spin, a hopping ball, a grid of pet copies, and two placeholders the scene lists.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "framework/GlobalUtils/SphereObject.h"

namespace Engine {
class Animator;
class Camera;
class GameObject;
class MeshRenderer;
}  // namespace Engine

// `target` takes the camera's world rotation as its local rotation, every frame.
class SkyboxforCamera : public Engine::Component {
public:
    void Update() override;
    void Set(Engine::GameObject* target, Engine::Camera* camera) { _target = target, _camera = camera; }
    static void Reflect(Engine::TypeBuilder<SkyboxforCamera>& t);

private:
    Engine::Ref<Engine::GameObject> _target;
    Engine::Ref<Engine::Camera> _camera;
};

// Turns its object by Speed degrees a second about each switched-on local axis.
class AutoRotate : public Engine::Component {
public:
    float Speed = 5.0f;
    bool RotateOnX = true;
    bool RotateOnY = true;
    bool RotateOnZ = true;

    void Update() override;
    // One step of dt seconds.
    void Turn(float dt);
    static void Reflect(Engine::TypeBuilder<AutoRotate>& t);
};

// The first child of `ball` hops once every pi seconds: local position up x sin(t).
class BallSprayVisual : public Engine::Component {
public:
    void Update() override;
    void Step(float dt);
    void SetBall(Engine::GameObject* ball) { _ball = ball; }
    float Phase() const { return _t; }
    static void Reflect(Engine::TypeBuilder<BallSprayVisual>& t);

private:
    Engine::Ref<Engine::GameObject> _ball;
    float _t = 0.0f;
};

// At start, a copy of every pet template on a grid of `columns` columns one unit apart,
// centred on the object (half the grid to the left and up), each scaled by `size`.
class PetSpawnTest : public Engine::Component {
public:
    void Start() override;
    void Set(std::vector<Engine::TemplateRef> pets, int columns, float size) {
        _pets = std::move(pets), _columns = columns, _size = size;
    }
    static void Reflect(Engine::TypeBuilder<PetSpawnTest>& t);

private:
    std::vector<Engine::TemplateRef> _pets;
    int _columns = 1;
    float _size = 1.0f;
};

// A planet-standing object holding its animators and renderers for the scene.
class FightAnimation : public SphereObject {
public:
    static void Reflect(Engine::TypeBuilder<FightAnimation>& t);

private:
    std::vector<Engine::Ref<Engine::Animator>> _animators;
    std::vector<Engine::Ref<Engine::MeshRenderer>> _renderers;
};

// Listed by the banner's canvas; it does nothing.
class BannerCanvasOffset : public Engine::Component {};
