/*
 * Shows the loading panel during its own initialisation and hides it when the SystemHandler raises
 * OnInitialized, so systems earlier in the boot list run before the panel is switched on.
 */
#include "framework/SystemHandler/LoadingProcessHandler.h"

#include "engine/core/TypeReflection.h"
#include "framework/SystemHandler/SystemHandler.h"

void LoadingProcessHandler::Initialize(SystemHandler& handler) {
    if (auto* panel = _loadingPanel.Get()) panel->SetActive(true);
    // The event belongs to the SystemHandler and may fire after this component is gone; the weak
    // reference then makes the callback do nothing.
    Engine::WeakRef<LoadingProcessHandler> self(this);
    handler.OnInitialized += [self](SystemHandler& h) {
        if (auto* me = self.Get()) me->SystemsInitialized(h);
    };
}

void LoadingProcessHandler::SystemsInitialized(SystemHandler&) {
    if (auto* panel = _loadingPanel.Get()) panel->SetActive(false);
}

void LoadingProcessHandler::Reflect(Engine::TypeBuilder<LoadingProcessHandler>& t) {
    t.Field("_loadingPanel", &LoadingProcessHandler::_loadingPanel);
}

ENGINE_TYPE(LoadingProcessHandler, "LoadingProcessHandler", Engine::Component, ISystem);
