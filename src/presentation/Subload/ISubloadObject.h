#pragma once
// An object shown only while it lies in the box in front of the camera (the region borders).
#include <string>

namespace Engine {
class GameObject;
}

class ISubloadObject {
public:
    virtual ~ISubloadObject() = default;
    virtual void SetActive(bool active) = 0;
    virtual Engine::GameObject* Object() const = 0;
    virtual const std::string& Key() const = 0;
};
