#pragma once
// Multicast event: listeners accumulate and run in the order added. The list is
// copied before invoking, so a listener may add, remove or raise again safely.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Engine {

using ListenerId = std::uint64_t;

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    ListenerId Add(Handler handler) {
        ListenerId id = ++_nextId;
        _listeners.push_back({id, std::move(handler)});
        return id;
    }
    ListenerId operator+=(Handler handler) { return Add(std::move(handler)); }

    // Removes the listener with this id; false when it is not there.
    bool Remove(ListenerId id) {
        for (auto it = _listeners.begin(); it != _listeners.end(); ++it) {
            if (it->id == id) {
                _listeners.erase(it);
                return true;
            }
        }
        return false;
    }
    void operator-=(ListenerId id) { Remove(id); }

    void Clear() { _listeners.clear(); }
    size_t Count() const { return _listeners.size(); }
    bool Empty() const { return _listeners.empty(); }

    // A listener removed during this raise still runs in it (the list was copied).
    void Invoke(Args... args) const {
        if (_listeners.empty()) return;
        auto copy = _listeners;
        for (auto& l : copy) l.handler(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    struct Listener {
        ListenerId id;
        Handler handler;
    };
    std::vector<Listener> _listeners;
    ListenerId _nextId = 0;
};

}  // namespace Engine
