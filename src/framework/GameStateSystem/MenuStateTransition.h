#pragma once
// Turns the showing and hiding of the active container's panels into "open_menu" (with the
// open panel's key under "sub_state") and "close_menu", one frame after the last change.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/WeakRef.h"
#include "engine/sequences/Sequence.h"
#include "engine/scene/SequenceRunner.h"
#include "framework/EntitySystem/IEntityComponentInit.h"
#include "framework/GameStateSystem/IGameStateTransition.h"

namespace Engine {
class Component;
}
namespace TQ::UI {
class UIPanel;
}

namespace TQ::GameStates {

class MenuStateTransition : public Engine::Object, public IEntityComponentInit, public IGameStateTransition {
public:
    MenuStateTransition() = default;
    ~MenuStateTransition() override;

    TransitionEvent& OnTransition() override { return _onTransition; }
    std::vector<std::string> TransitionKeys() const override { return {"open_menu", "close_menu"}; }
    // Keys of the panels counted as shown, in the order they were shown.
    const std::vector<std::string>& ActiveMenus() const { return _activeMenus; }
    size_t WatchedPanels() const { return _panelsToTransition.size(); }

    void Initialize(EntitySystem& system) override;
    // A panel was shown or hidden (called after the switch).
    void MenuActive(const std::string& key, bool shown, UI::UIPanel* panel);

private:
    Engine::Sequence Check();

    std::vector<Engine::WeakRef<UI::UIPanel>> _panelsToTransition;
    std::vector<std::string> _activeMenus;
    Engine::WeakRef<Engine::Component> _sequenceHost;
    Engine::SequenceId _pendingCheck = 0;
    TransitionEvent _onTransition;
    // Panels outlive this component at scene end; their late reports are dropped.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace TQ::GameStates
