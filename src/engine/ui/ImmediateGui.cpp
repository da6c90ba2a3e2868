/*
 * Collects the runtime's GUI drawers up front, then calls OnGUI on those still alive and enabled,
 * between BeginPass and EndPass.
 */
#include "engine/ui/ImmediateGui.h"

#include "engine/scene/Runtime.h"

namespace Engine {

void GuiPass::Run(Runtime& runtime, ImmediateGui& gui) {
    gui.BeginPass();
    std::vector<WeakRef<Component>> drawers;
    for (IGuiDrawer* d : runtime.FindObjectsOfType<IGuiDrawer>(false))
        if (auto* c = dynamic_cast<Component*>(d)) drawers.emplace_back(c);
    // A drawer may destroy others (or itself) while drawing.
    for (auto& ref : drawers) {
        Component* c = ref.Get();
        // Checked at each turn, since an earlier drawer may have disabled this one.
        if (!c || !c->IsActiveAndEnabled()) continue;
        if (auto* d = dynamic_cast<IGuiDrawer*>(c)) d->OnGUI(gui);
    }
    gui.EndPass();
}

}  // namespace Engine
