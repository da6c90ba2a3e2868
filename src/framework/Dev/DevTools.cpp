/*
 * Runs the console from registration to drawing. OnEnable claims the shared instance reference and
 * loads the modules from the text asset; the static helpers reach the console through that
 * reference. Update flips the visibility flag on the open key, and OnGUI draws the list of modules
 * and the window of a module that is shown. A console that lost the claim sets _leaving, which
 * keeps Update and OnGUI idle.
 */
#include "framework/Dev/DevTools.h"

#include <algorithm>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"

namespace TQ::Gameplay::Dev {

bool DevTools::InAuthoringEnvironment() {
#ifdef ORB_DEVELOPER
    return true;
#else
    return false;
#endif
}

DevTools* DevTools::GetInstance() {
    if (!InAuthoringEnvironment()) return nullptr;
    if (DevTools* known = instance.Get()) return known;
    Engine::Runtime* runtime = Engine::Runtime::Current();
    if (!runtime) return nullptr;
    // Covers a console that exists but has not claimed the reference in OnEnable.
    if (DevTools* found = runtime->FindObjectOfType<DevTools>(true)) return found;
    return runtime->CreateObject("DevTools")->AddComponent<DevTools>();
}

std::vector<DevModule*> DevTools::Modules() {
    std::vector<DevModule*> out;
    if (DevTools* console = instance.Get())
        for (auto& m : console->modules) out.push_back(m.get());
    return out;
}

void DevTools::OnEnable() {
    DevTools* other = instance.Get();
    if (!InAuthoringEnvironment() || (other && other != this)) {
        // Set along with the request to destroy, because callbacks may still arrive before the
        // object is gone.
        _leaving = true;
        runtime().Destroy(gameObject());
        return;
    }
    if (other == this) return;
    instance = this;
    if (!gameObject()->Parent()) runtime().DontDestroyOnLoad(gameObject());
    LoadModules();
}

void DevTools::OnDisable() {
    // Only the holder clears the reference, so a duplicate being destroyed does not unregister the
    // working console.
    if (instance.Get() == this) instance = nullptr;
}

void DevTools::LoadModules() {
    // Switched on again, the console reads its list afresh instead of adding it twice.
    modules.clear();
    auto text = Engine::Assets::ReadText(std::string(TextPath) + ".txt");
    if (!text) {
        Engine::Log::Error("DevModules.txt not found!");
        return;
    }
    const auto& registry = Engine::TypeRegistry::Instance();
    size_t start = 0;
    // Each separator character ends a line, so "A\r\nB" gives "A", an empty line and "B". After
    // the last piece start is size + 1, which ends the loop.
    while (start <= text->size()) {
        size_t end = text->find_first_of(separation, start);
        if (end == std::string::npos) end = text->size();
        std::string line = text->substr(start, end - start);
        start = end + 1;
        // A "//" anywhere drops the whole line, even after a class name.
        if (line.empty() || line.find("//") != std::string::npos) continue;
        const Engine::TypeInfo* type = registry.Find(line);
        // A name the registry does not know is skipped without a log entry.
        if (!type) continue;
        if (type->IsAbstract()) {
            Engine::Log::Error("Cannot create an instance of the abstract class {}", line);
            continue;
        }
        std::unique_ptr<Engine::Object> created = type->factory();
        auto* module = dynamic_cast<DevModule*>(created.get());
        if (!module) {
            Engine::Log::Error("{} is not a developer module", line);
            continue;
        }
        // The cast has succeeded, so the list takes over ownership here; on the failure path
        // above, created deletes the object.
        created.release();
        modules.emplace_back(module);
    }
}

void DevTools::Update() {
    if (_leaving) return;
    if (Engine::Input::GetKeyDown(OpenKey)) show = !show;
}

void DevTools::ToggleModule(size_t index) {
    if (index >= modules.size()) return;
    DevModule& chosen = *modules[index];
    chosen.SetShow(!chosen.Show());
    // The others close after the chosen module has toggled, so its OnShown runs before their
    // OnHidden.
    for (auto& m : modules)
        if (m.get() != &chosen && m->Show()) m->SetShow(false);
}

void DevTools::OnGUI(Engine::ImmediateGui& gui) {
    if (_leaving || !show) return;
    const float previous = gui.Scale();
    glm::vec2 screen = Engine::Input::ScreenSize();
    // Makes the longer screen side 1024 units: a 1920x1080 screen gets a scale of 1.875.
    gui.SetScale(std::max(screen.x, screen.y) / 1024.0f);

    // Grows by 40 units a module: three modules give 220.
    const float height = 40.0f * static_cast<float>(modules.size()) + 100.0f;
    gui.BeginWindow(0, {5, 5, MainWindowWidth, height}, "DevTools");
    for (size_t i = 0; i < modules.size(); ++i)
        if (gui.Button(modules[i]->Name())) ToggleModule(i);
    gui.EndWindow();

    for (size_t i = 0; i < modules.size(); ++i) {
        DevModule& m = *modules[i];
        if (!m.Show()) continue;
        glm::ivec2 size = m.WindowSize();
        // Window id 0 belongs to the main list, so module ids start at 1.
        gui.BeginWindow(static_cast<int>(i) + 1, {260, 5, float(size.x), float(size.y)}, m.Name());
        m.ScrollPos = gui.BeginScrollView(m.ScrollPos);
        m.DrawUI(gui);
        gui.EndScrollView();
        gui.EndWindow();
    }
    // Puts back the caller's scale, so drawing after the console is not affected.
    gui.SetScale(previous);
}

}  // namespace TQ::Gameplay::Dev

ENGINE_TYPE(TQ::Gameplay::Dev::DevTools, "TQ.Gameplay.Dev.DevTools", Engine::Component);
