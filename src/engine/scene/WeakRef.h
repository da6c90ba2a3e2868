#pragma once
// Life tokens for objects whose lifetime the scene controls (game objects, components).
// A WeakRef turns null once its target is destroyed, so callers can hold on to scene
// objects across frames without dangling.
#include <memory>

namespace Engine {

class Tracked {
public:
    Tracked() : _alive(std::make_shared<bool>(true)) {}
    // A copy is a different object with its own token.
    Tracked(const Tracked&) : Tracked() {}
    Tracked& operator=(const Tracked&) { return *this; }
    ~Tracked() { *_alive = false; }

    const std::shared_ptr<bool>& LifeToken() const { return _alive; }

private:
    std::shared_ptr<bool> _alive;
};

template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(T* target) : _ptr(target), _alive(target ? target->LifeToken() : nullptr) {}

    T* Get() const { return _ptr && _alive && *_alive ? _ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const WeakRef& o) const { return Get() == o.Get(); }
    void Reset() { _ptr = nullptr; _alive.reset(); }

private:
    T* _ptr = nullptr;
    std::shared_ptr<bool> _alive;
};

}  // namespace Engine
