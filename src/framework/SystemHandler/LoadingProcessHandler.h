#pragma once
// Keeps the loading panel on screen from its turn in the boot until the boot is over.
// The panel is any scene object; the handler only switches it on and off.
#include "engine/scene/Ref.h"
#include "framework/SystemHandler/ISystem.h"

class LoadingProcessHandler : public Engine::Component, public ISystem {
public:
    void Initialize(SystemHandler& handler) override;
    void SystemsInitialized(SystemHandler& handler);

    Engine::GameObject* LoadingPanel() const { return _loadingPanel.Get(); }

    static void Reflect(Engine::TypeBuilder<LoadingProcessHandler>& t);

private:
    Engine::Ref<Engine::GameObject> _loadingPanel;
};
