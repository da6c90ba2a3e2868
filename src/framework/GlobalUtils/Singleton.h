#pragma once
// A scene component with one instance per type T, kept across scene loads. A second
// object of the type destroys itself at set-up. Once the instance's quit hook has run, and
// after a runtime began to quit, Instance() is null. The instance belongs to the runtime
// that made it: a later runtime finds or makes its own.
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "framework/GlobalUtils/TypeNames.h"

namespace TQ::Gameplay::Base {

template <class T>
class Singleton : public Engine::Component {
public:
    // The registered instance; else the first T on a switched-on object (registered);
    // else a new object named after T with a T added.
    static T* Instance();

    void Awake() override;
    void OnApplicationQuit() override { _quitting = true; }

protected:
    // Set-up of the kept instance; runs once.
    virtual void Init() {}

    // Only a link to the live object; it clears itself when the object goes.
    static inline Engine::WeakRef<T> instance;
    bool _quitting = false;

private:
    static bool WouldBeActive(const Engine::GameObject& object);
};

template <class T>
bool Singleton<T>::WouldBeActive(const Engine::GameObject& object) {
    // Objects of a scene being loaded are not awake yet; their own flags decide.
    for (const Engine::GameObject* o = &object; o; o = o->Parent())
        if (!o->ActiveSelf()) return false;
    return true;
}

template <class T>
T* Singleton<T>::Instance() {
    if (T* known = instance.Get()) return known->_quitting ? nullptr : known;
    Engine::Runtime* runtime = Engine::Runtime::Current();
    if (!runtime || runtime->HasQuit()) return nullptr;
    for (T* candidate : runtime->FindObjectsOfType<T>(true)) {
        if (candidate->gameObject() && !candidate->gameObject()->IsDestroyed() && WouldBeActive(*candidate->gameObject())) {
            instance = candidate;
            return candidate;
        }
    }
    Engine::GameObject* object = runtime->CreateObject(TypeNames::Short(typeid(T)));
    T* created = object->AddComponent<T>();
    instance = created;
    return created;
}

template <class T>
void Singleton<T>::Awake() {
    T* self = static_cast<T*>(this);
    if (T* other = instance.Get(); other && other != self) {
        runtime().Destroy(gameObject());
        return;
    }
    instance = self;
    runtime().DontDestroyOnLoad(gameObject());
    Init();
}

}  // namespace TQ::Gameplay::Base
