#pragma once
// An object shown only while it lies in the box in front of the camera (the region borders).
// Making or destroying one moves a shared counter, so sub-loading keeps what it found on
// each collider until the counter moves.
#include <cstdint>
#include <string>

namespace Engine {
class GameObject;
}

class ISubloadObject {
public:
    ISubloadObject() { ++s_generation; }
    ISubloadObject(const ISubloadObject&) { ++s_generation; }
    ISubloadObject& operator=(const ISubloadObject&) = default;
    virtual ~ISubloadObject() { ++s_generation; }

    virtual void SetActive(bool active) = 0;
    virtual Engine::GameObject* Object() const = 0;
    virtual const std::string& Key() const = 0;

    static std::uint64_t Generation() { return s_generation; }

private:
    static inline std::uint64_t s_generation = 0;
};
