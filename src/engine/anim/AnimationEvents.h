#pragma once
// Methods an animation event may call on an object, by name: a component class lists
// its callable methods once,
//   ENGINE_REGISTER(Engine::AnimationEvents::Add<OrblingSoundInvoker>("PlayHitSound", &OrblingSoundInvoker::PlayHitSound));
// and Invoke(object, "PlayHitSound") calls it on every component of the object that has it.
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>

namespace Engine {

class Component;
class GameObject;

class AnimationEvents {
public:
    using Method = std::function<void(Component&)>;

    static bool Register(std::type_index type, std::string name, Method method);
    template <class T>
    static bool Add(std::string name, void (T::*method)()) {
        return Register(typeid(T), std::move(name), [method](Component& c) { (static_cast<T&>(c).*method)(); });
    }
    // Calls the named method on each enabled component of the object that lists it; the count of calls.
    static int Invoke(GameObject& object, std::string_view name);
};

}  // namespace Engine
