#pragma once
// An object standing on the planet sphere: faces the planet centre (the world origin),
// then turns by _rotation x _degr degrees of Euler angles (by default 90 about X). It is
// shown only while every one of its condition flags is true.
#include <glm/vec3.hpp>

#include <vector>

#include "engine/scene/Ref.h"

class SphereObject : public Engine::Component {
public:
    // Orients from the local position; inverse looks away from the centre instead.
    void ExecuteRotate(bool inverse);
    void SetActive(int conditionIndex, bool active);

    // Every frame while the game runs, when _playModeUpdate is set.
    void Update() override;

    static void Reflect(Engine::TypeBuilder<SphereObject>& t);

    std::vector<bool> ActiveConditions;
    Engine::Ref<Engine::GameObject> ChildObject;  // not used

private:
    void Orient();

    bool _playModeUpdate = false;
    glm::vec3 _rotation{1.0f, 0.0f, 0.0f};
    int _degr = 90;
    short _currentCondition = 0;  // not used
};
