/*
 * Watches the panels of the active UI container and reports the resulting menu state as transition
 * keys. Initialize subscribes to each panel; every report then updates the list of open keys in
 * MenuActive and restarts a delayed Check, which raises a single key from the list as it stands
 * one frame later. Initialize must have run first, since it also creates the component that hosts
 * Check.
 */
#include "framework/GameStateSystem/MenuStateTransition.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"
#include "engine/scene/Runtime.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "framework/UI/Base/UIPanel.h"
#include "framework/UI/Base/UIService.h"

namespace TQ::GameStates {

ENGINE_TYPE(TQ::GameStates::MenuStateTransition, "TQ.GameStates.MenuStateTransition", IEntityComponentInit,
            TQ::GameStates::IGameStateTransition);

MenuStateTransition::~MenuStateTransition() {
    *_alive = false;
    // Check runs on the host but uses this object's members, so it must not resume after they are
    // gone.
    if (auto* host = _sequenceHost.Get()) host->StopAllSequences();
}

void MenuStateTransition::Initialize(EntitySystem& system) {
    _activeMenus.clear();
    _panelsToTransition.clear();
    UI::UIService* service = system.Systems() ? system.Systems()->GetSystemOfType<UI::UIService>() : nullptr;
    UI::UIContainer* container = service ? service->GetActiveContainer() : nullptr;
    if (container) {
        std::weak_ptr<bool> alive = _alive;
        for (UI::UIPanel* panel : container->GetElementsByType<UI::UIPanel>()) {
            _panelsToTransition.emplace_back(panel);
            panel->OnMenuActive.Add([this, alive](const std::string& key, bool shown, UI::UIPanel* p) {
                if (auto token = alive.lock(); token && *token) MenuActive(key, shown, p);
            });
        }
    } else {
        Engine::Log::Warning("MenuStateTransition: no active UI container; menus are not watched");
    }
    // Sequences need a Component to run on and this class is not one, so a child object supplies
    // it.
    Engine::GameObject* hostObject = system.runtime().CreateObject("MenuStateTransition", system.gameObject());
    _sequenceHost = hostObject->AddComponent<Engine::Component>();
}

void MenuStateTransition::MenuActive(const std::string& key, bool shown, UI::UIPanel* panel) {
    Engine::GameObject* object = panel ? panel->Panel() : nullptr;
    bool inHierarchy = object && object->ActiveInHierarchy();
    // A key already listed keeps its place when shown again. A panel shown under an inactive
    // parent is not counted.
    if (shown && inHierarchy && std::find(_activeMenus.begin(), _activeMenus.end(), key) == _activeMenus.end())
        _activeMenus.push_back(key);
    // A hide report counts only once the panel is really inactive; a null panel counts as
    // inactive.
    if (!shown && !inHierarchy) _activeMenus.erase(std::remove(_activeMenus.begin(), _activeMenus.end(), key), _activeMenus.end());

    Engine::Component* host = _sequenceHost.Get();
    if (!host) return;
    // Restarting the wait merges changes: if A closes and B opens in the same frame, only
    // "open_menu" with B is raised, without a "close_menu" between.
    if (_pendingCheck) host->StopSequence(_pendingCheck);
    _pendingCheck = host->StartSequence(Check());
}

Engine::Sequence MenuStateTransition::Check() {
    co_await Engine::NextFrame();
    // Cleared before raising, so a listener that opens or closes a panel starts a new check
    // instead of stopping this running one.
    _pendingCheck = 0;
    if (_activeMenus.empty()) {
        _onTransition(TransitionKeys()[1], nullptr);
    } else {
        // The panel opened last among those still open names the menu, whichever changed last.
        auto data = std::make_shared<StateDataMap>(StateDataMap{{"sub_state", _activeMenus.back()}});
        _onTransition(TransitionKeys()[0], data);
    }
}

}  // namespace TQ::GameStates
