/*
 * Connects callbacks supplied from outside to the toggles and buttons of a panel that pauses the
 * game while it is open. The Add methods pass their control and callback to one of two helpers,
 * which append a listener to the control's event; the button that recolours itself adds its own
 * listener. Initialize comes before Show, as it switches the inner panel off. Show and Hide change
 * the global time scale along with the visibility.
 */
#include "screens/Cheats/CheatPanel.h"

#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"

namespace TQ::UI {

namespace {
// A missing control drops the callback silently, so a panel may lack some controls. Listeners add
// up: binding twice runs both callbacks on one change. The inner check matters because calling an
// empty std::function throws.
void OnToggle(Engine::Toggle* toggle, std::function<void(bool)> callback) {
    if (!toggle) return;
    toggle->onValueChanged.Add([callback = std::move(callback)](bool on) {
        if (callback) callback(on);
    });
}

void OnPress(Engine::Button* button, std::function<void()> callback) {
    if (!button) return;
    button->onClick.Add([callback = std::move(callback)] {
        if (callback) callback();
    });
}
}  // namespace

// The time scale is not touched here, so calling this on a shown panel would hide the inner panel
// and leave the game paused.
void CheatPanel::Initialize() {
    gameObject()->SetActive(true);
    if (auto* panel = _panel.Get()) panel->SetActive(false);
}

void CheatPanel::Show() {
    Engine::Time::SetTimeScale(0.0f);
    SetShown(PanelKey, true);
}

// Writes a fixed 1 and not a remembered value: a scale of 2 set before Show comes back as 1.
void CheatPanel::Hide() {
    Engine::Time::SetTimeScale(1.0f);
    SetShown(PanelKey, false);
}

void CheatPanel::AddVisibilityTrigger(std::function<void(bool)> callback) { OnToggle(_uiVisibility.Get(), std::move(callback)); }
void CheatPanel::AddConsoleTrigger(std::function<void(bool)> callback) { OnToggle(_console.Get(), std::move(callback)); }
void CheatPanel::AddAutoConquerTrigger(std::function<void(bool)> callback) { OnToggle(_autoConquer.Get(), std::move(callback)); }
void CheatPanel::AddNoADSModeTrigger(std::function<void(bool)> callback) { OnToggle(_noADSMode.Get(), std::move(callback)); }
void CheatPanel::AddForceEnemyAttack(std::function<void(bool)> callback) { OnToggle(_forceEnemyAttack.Get(), std::move(callback)); }
void CheatPanel::Add60xIncome(std::function<void()> callback) { OnPress(_60xButton.Get(), std::move(callback)); }
void CheatPanel::Add600xIncome(std::function<void()> callback) { OnPress(_600xButton.Get(), std::move(callback)); }
void CheatPanel::Add100xHard(std::function<void()> callback) { OnPress(_100xHardButton.Get(), std::move(callback)); }
void CheatPanel::Add10xSkips(std::function<void()> callback) { OnPress(_10xSkipsButton.Get(), std::move(callback)); }
void CheatPanel::AddUpgradeBuildings(std::function<void()> callback) { OnPress(_upgradeBuildingsButton.Get(), std::move(callback)); }
void CheatPanel::AddUpgradeArmies(std::function<void()> callback) { OnPress(_upgradeArmiesButton.Get(), std::move(callback)); }
void CheatPanel::AddOpenSkins(std::function<void()> callback) { OnPress(_openAllSkins.Get(), std::move(callback)); }
void CheatPanel::AddMediationDebug(std::function<void()> callback) { OnPress(_mediationDebugButton.Get(), std::move(callback)); }

// Does not go through OnPress because the listener also needs the button, to reach the Image on
// the same object. The colour is set after the callback returns, also when the callback is empty,
// and nothing here sets it back.
void CheatPanel::AddNextSessionDebug(std::function<void()> callback) {
    Engine::Button* button = _nextSessionDebugButton.Get();
    if (!button) return;
    button->onClick.Add([button, callback = std::move(callback)] {
        if (callback) callback();
        if (auto* image = button->gameObject()->GetComponent<Engine::Image>()) image->SetColor(glm::vec4(1, 0, 0, 1));
    });
}

// Nothing else in this class assigns these references. A control whose reference stays unset makes
// its Add method return without binding, with no log entry to show it.
void CheatPanel::Reflect(Engine::TypeBuilder<CheatPanel>& t) {
    t.Field("_panel", &CheatPanel::_panel)
        .Field("_uiVisibility", &CheatPanel::_uiVisibility)
        .Field("_console", &CheatPanel::_console)
        .Field("_autoConquer", &CheatPanel::_autoConquer)
        .Field("_noADSMode", &CheatPanel::_noADSMode)
        .Field("_forceEnemyAttack", &CheatPanel::_forceEnemyAttack)
        .Field("_60xButton", &CheatPanel::_60xButton)
        .Field("_600xButton", &CheatPanel::_600xButton)
        .Field("_100xHardButton", &CheatPanel::_100xHardButton)
        .Field("_10xSkipsButton", &CheatPanel::_10xSkipsButton)
        .Field("_upgradeBuildingsButton", &CheatPanel::_upgradeBuildingsButton)
        .Field("_upgradeArmiesButton", &CheatPanel::_upgradeArmiesButton)
        .Field("_openAllSkins", &CheatPanel::_openAllSkins)
        .Field("_nextSessionDebugButton", &CheatPanel::_nextSessionDebugButton)
        .Field("_mediationDebugButton", &CheatPanel::_mediationDebugButton);
}

}  // namespace TQ::UI

ENGINE_TYPE(TQ::UI::CheatPanel, "TQ.UI.CheatPanel", TQ::UI::UIPanel);
