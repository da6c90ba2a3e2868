#pragma once
// The developer console: debug windows over the game, toggled with F1, filled by the modules
// that the text asset "DevModules" names (one class name a line; a line holding "//" is a
// comment). It exists only in developer builds (ORB_DEVELOPER, the authoring environment);
// elsewhere its object destroys itself and nothing answers F1. One console per process: it
// is kept across scene loads, and a later one destroys itself.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/ImmediateGui.h"
#include "framework/Dev/DevModule.h"

namespace TQ::Gameplay::Dev {

class DevTools : public Engine::Component, public Engine::IGuiDrawer {
public:
    static constexpr Engine::KeyCode OpenKey = Engine::KeyCode::F1;
    static constexpr std::string_view TextPath = "DevModules";
    static constexpr std::string_view separation = "\r\n";
    static constexpr float MainWindowWidth = 250;

    // Whether this build is the authoring environment (the ORB_DEVELOPER build option).
    static bool InAuthoringEnvironment();

    // Null outside the authoring environment; else the console, one found in the scene, or
    // a new object "DevTools" carrying one.
    static DevTools* GetInstance();
    // The console's modules in order (empty without a console).
    static std::vector<DevModule*> Modules();
    template <class T>
    static void AddModule();
    template <class T>
    static bool ContainsModule();
    template <class T>
    static void RemoveModule();

    bool IsShown() const { return show; }
    void SetShown(bool on) { show = on; }
    // Toggles the module's window and closes every other one.
    void ToggleModule(size_t index);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnGUI(Engine::ImmediateGui& gui) override;

private:
    void LoadModules();

    static inline Engine::WeakRef<DevTools> instance;
    std::vector<std::unique_ptr<DevModule>> modules;
    bool show = false;
    bool _leaving = false;  // destroyed at the end of the frame; does nothing until then
};

template <class T>
void DevTools::AddModule() {
    DevTools* console = instance.Get();
    if (!console || ContainsModule<T>()) return;
    console->modules.push_back(std::make_unique<T>());
}

template <class T>
bool DevTools::ContainsModule() {
    for (DevModule* m : Modules())
        if (dynamic_cast<T*>(m)) return true;
    return false;
}

template <class T>
void DevTools::RemoveModule() {
    DevTools* console = instance.Get();
    if (!console) return;
    auto& list = console->modules;
    for (size_t i = list.size(); i-- > 0;)
        if (list[i] && typeid(*list[i]) == typeid(T)) list.erase(list.begin() + static_cast<long>(i));
}

}  // namespace TQ::Gameplay::Dev
