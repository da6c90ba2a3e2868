#pragma once
// The developer cheat panel: toggles and buttons the cheat system binds its actions to.
// Shown, it stops game time; hidden, game time runs at normal speed again. Developer builds only.
#include <functional>
#include <string>

#include "engine/scene/Ref.h"
#include "framework/UI/Base/UIPanel.h"

namespace Engine {
class Button;
class Toggle;
}  // namespace Engine

namespace TQ::UI {

class CheatPanel : public UIPanel {
public:
    static constexpr const char* PanelKey = "cheats";

    Engine::GameObject* Panel() const override { return _panel.Get(); }

    // Switches the panel's own object on and hides the inner panel.
    void Initialize();
    void Show() override;
    void Hide() override;

    void AddVisibilityTrigger(std::function<void(bool)> callback);
    void AddConsoleTrigger(std::function<void(bool)> callback);
    void AddAutoConquerTrigger(std::function<void(bool)> callback);
    void AddNoADSModeTrigger(std::function<void(bool)> callback);
    void AddForceEnemyAttack(std::function<void(bool)> callback);
    void Add60xIncome(std::function<void()> callback);
    void Add600xIncome(std::function<void()> callback);
    void Add100xHard(std::function<void()> callback);
    void Add10xSkips(std::function<void()> callback);
    void AddUpgradeBuildings(std::function<void()> callback);
    void AddUpgradeArmies(std::function<void()> callback);
    void AddOpenSkins(std::function<void()> callback);
    // After the callback the button's image turns red, so the press stays visible.
    void AddNextSessionDebug(std::function<void()> callback);
    void AddMediationDebug(std::function<void()> callback);

    static void Reflect(Engine::TypeBuilder<CheatPanel>& t);

private:
    Engine::Ref<Engine::GameObject> _panel;
    Engine::Ref<Engine::Toggle> _uiVisibility;
    Engine::Ref<Engine::Toggle> _console;
    Engine::Ref<Engine::Toggle> _autoConquer;
    Engine::Ref<Engine::Toggle> _noADSMode;
    Engine::Ref<Engine::Toggle> _forceEnemyAttack;
    Engine::Ref<Engine::Button> _60xButton;
    Engine::Ref<Engine::Button> _600xButton;
    Engine::Ref<Engine::Button> _100xHardButton;
    Engine::Ref<Engine::Button> _10xSkipsButton;
    Engine::Ref<Engine::Button> _upgradeBuildingsButton;
    Engine::Ref<Engine::Button> _upgradeArmiesButton;
    Engine::Ref<Engine::Button> _openAllSkins;
    Engine::Ref<Engine::Button> _nextSessionDebugButton;
    Engine::Ref<Engine::Button> _mediationDebugButton;
};

}  // namespace TQ::UI
