/*
 * Runs the scene's boot and maintains the list of objects that carry systems. Awake copies the
 * list and starts the Boot sequence, which initialises one system after another, tallies successes
 * and failures, and ends by raising OnInitialized. The authoring methods edit the list itself, not
 * the copy a boot is walking. An entry names an object, not a system, so one entry can stand for
 * several systems.
 */
#include "framework/SystemHandler/SystemHandler.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "framework/GlobalUtils/TypeNames.h"

namespace {
std::string ComponentText(const Engine::Component& component) {
    return component.Name() + " (" + TypeNames::Short(typeid(component)) + ")";
}

ISystem* FirstSystem(const Engine::GameObject& object) { return object.GetComponent<ISystem>(); }
}  // namespace

// The result has one slot per list entry, null included, so its indices match those of SystemList.
std::vector<ISystem*> SystemHandler::Systems() const {
    std::vector<ISystem*> out;
    if (!_systems) return out;
    for (const auto& shell : *_systems) {
        Engine::GameObject* object = shell.ObjectHandler();
        out.push_back(object ? FirstSystem(*object) : nullptr);
    }
    return out;
}

// Counts ISystem components rather than entries: two listed objects carrying 2 and 1 systems give
// 3.
int SystemHandler::SystemsCount() const {
    int count = 0;
    if (!_systems) return count;
    for (const auto& shell : *_systems)
        if (Engine::GameObject* object = shell.ObjectHandler()) count += static_cast<int>(object->GetComponents<ISystem>().size());
    return count;
}

void SystemHandler::FindSystems() {
    if (!gameObject()) return;
    // An object with two systems turns up twice here, but AddSystem skips objects already listed,
    // so it gets one entry.
    for (ISystem* system : runtime().FindObjectsOfType<ISystem>())
        if (auto* component = dynamic_cast<Engine::Component*>(system)) AddSystem(component->gameObject());
    _lastSystemsCount = SystemsCount();
}

void SystemHandler::AddSystem(Engine::GameObject* object) {
    // The list is created before the null check, so even a null object turns an absent list into
    // an empty one.
    if (!_systems) _systems.emplace();
    if (!object) return;
    for (const auto& shell : *_systems)
        if (shell.ObjectHandler() == object) return;
    // The label is the object name plus the short type of its first system, such as "Audio
    // (MusicSystem)". An object without a system is still listed, under its plain name, until
    // CheckSystems drops it.
    auto* first = dynamic_cast<Engine::Component*>(FirstSystem(*object));
    _systems->emplace_back(first ? ComponentText(*first) : TextOf(*object), object);
    Engine::Log::Message("New system have been added : {}. System count : {}", TextOf(*object), SystemsCount());
}

void SystemHandler::CheckSystems() {
    if (_systems) {
        std::erase_if(*_systems, [](const SystemShell& shell) {
            Engine::GameObject* object = shell.ObjectHandler();
            return !object || !FirstSystem(*object);
        });
    }
    int count = SystemsCount();
    // Only totals are compared, so replacing one system with another between two checks logs
    // nothing.
    if (count != _lastSystemsCount) Engine::Log::Message("Systems have been updated. System count : {}", count);
    _lastSystemsCount = count;
}

std::string SystemHandler::TextOf(const Engine::GameObject& object) { return object.Name(); }

void SystemHandler::Awake() {
    // Without a list there is no boot at all: IsInitialized stays false and OnInitialized is not
    // raised. An empty list still boots and raises it.
    if (!_systems) return;
    // Boot can span many frames, so it walks its own copy; edits to _systems meanwhile cannot
    // invalidate the iteration.
    _awakeInitSystems = *_systems;
    StartSequence(Boot());
}

Engine::Sequence SystemHandler::Boot() {
    int initialised = 0, failed = 0;
    for (const SystemShell& shell : _awakeInitSystems) {
        Engine::GameObject* object = shell.ObjectHandler();
        if (!object || !object->ActiveSelf()) continue;
        // The object's systems are collected up front as weak references, because an Initialize
        // call or the frame wait may destroy components or change the object's component list.
        std::vector<Engine::WeakRef<Engine::Component>> systems;
        for (const auto& c : object->Components())
            if (dynamic_cast<ISystem*>(c.get())) systems.emplace_back(c.get());
        for (const auto& ref : systems) {
            Engine::Component* component = ref.Get();
            if (!component) continue;
            // Built before the call so that the handlers below can name the system without
            // touching the component again.
            std::string text = ComponentText(*component);
            Engine::Log::Message("Initializing system {}", text);
            // A failing system must not keep the game on the loading screen: report it and go on.
            try {
                dynamic_cast<ISystem*>(component)->Initialize(*this);
                ++initialised;
            } catch (const std::exception& e) {
                ++failed;
                Engine::Log::Error("System {} failed to initialize: {}", text, e.what());
            } catch (...) {
                ++failed;
                Engine::Log::Error("System {} failed to initialize", text);
            }
            // Placed after the handlers because co_await is not allowed inside a catch block; a
            // failed system therefore costs a frame too.
            if (_hasFrameSkip) co_await Engine::NextFrame();
        }
    }
    // Set before the event so that listeners already see IsInitialized as true, even when some
    // systems failed.
    _initialized = true;
    if (failed)
        Engine::Log::Warning("Systems initialized: {}, failed: {}", initialised, failed);
    else
        Engine::Log::Message("Systems initialized: {}", initialised);
    OnInitialized.Invoke(*this);
}

void SystemHandler::Reflect(Engine::TypeBuilder<SystemHandler>& t) {
    t.Field("_hasFrameSkip", &SystemHandler::_hasFrameSkip)
        .Field("_lastSystemsCount", &SystemHandler::_lastSystemsCount)
        .Custom([](SystemHandler& handler, const Engine::Json& fields) {
            // A missing key leaves the list as it is, while an explicit null removes it.
            auto it = fields.find("_systems");
            if (it == fields.end()) return;
            if (it->is_null()) {
                handler._systems.reset();
                return;
            }
            try {
                // The assignment happens only after the whole array has been read, so a bad entry
                // keeps the previous list.
                handler._systems = it->get<std::vector<SystemShell>>();
            } catch (const std::exception& e) {
                Engine::Log::Error("SystemHandler._systems could not be read: {}", e.what());
            }
        });
}

ENGINE_TYPE(SystemHandler, "SystemHandler", Engine::Component);
