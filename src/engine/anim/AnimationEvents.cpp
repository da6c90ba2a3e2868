/*
 * Maps pairs of component type and method name to callables in one shared table, which Register
 * fills and Invoke searches for each enabled component.
 */
#include "engine/anim/AnimationEvents.h"

#include <map>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace Engine {

namespace {
using Key = std::pair<std::type_index, std::string>;
// A function-local static is built on first use, so registrations made during static
// initialisation find it ready.
std::map<Key, AnimationEvents::Method, std::less<>>& Table() {
    static std::map<Key, AnimationEvents::Method, std::less<>> table;
    return table;
}
}  // namespace

bool AnimationEvents::Register(std::type_index type, std::string name, Method method) {
    Table()[{type, std::move(name)}] = std::move(method);
    return true;
}

int AnimationEvents::Invoke(GameObject& object, std::string_view name) {
    int calls = 0;
    // Copied first: a called method may add or remove components.
    std::vector<Component*> components;
    for (const auto& c : object.Components()) components.push_back(c.get());
    for (Component* c : components) {
        if (!c->Enabled()) continue;
        // The key is the component's most derived type, so a method listed for a base class is not
        // found on a subclass.
        auto it = Table().find(Key{typeid(*c), std::string(name)});
        if (it == Table().end()) continue;
        it->second(*c);
        ++calls;
    }
    return calls;
}

}  // namespace Engine
