// Screenshot mode "hud": the HUD of a running game with fixed values: top bar, main panel
// with the nuke button on its cooldown, zoom and projection buttons, the game-mode panel in
// plan mode with the plan panel, the country panel naming a capital, and three log lines.
#include "engine/core/Format.h"
#include "engine/core/Registration.h"
#include "engine/l10n/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "framework/Economy/Currency/WalletDisplayEntry.h"
#include "framework/UI/Base/LocalizationTables.h"
#include "framework/UI/Base/UIContainer.h"
#include "screens/CountrySelection/SelectCountryPanel.h"
#include "screens/GameMode/GameModePanel.h"
#include "screens/GameMode/PlanModePanel.h"
#include "screens/GameplayLog/GameplayLogPanel.h"
#include "screens/HUD/CountryPanel.h"
#include "screens/HUD/MainPanel.h"
#include "screens/HUD/TopPanel.h"
#include "screens/ScreenshotMode/ScreenshotMode.h"

namespace TQ::UI {

namespace {

using namespace TQ::Gameplay::Currency;

std::string Country(const std::string& name) {
    return Engine::Localization::Find(LocalizationTables::CountryLocalization, "[" + name + "]").value_or(name);
}

void Hud(ScreenshotMode::Scene& scene) {
    UIContainer& ui = scene.container;
    if (auto* selection = ui.GetElementByType<SelectCountryPanel>()) selection->gameObject()->SetActive(false);
    if (auto* main = ui.GetElementByType<MainPanel>()) {
        main->gameObject()->SetActive(true);
        if (auto* nuke = main->NukeButton()) nuke->gameObject()->SetActive(true);
        if (auto* mark = main->NukeAttentionMark()) mark->SetActive(true);
        main->SetNukeTimer(Engine::TimeSpan{3907}, false, 0.6f);
        // The balances as the labels show them; the wallet itself stays as saved.
        for (auto* entry : main->gameObject()->GetComponentsInChildren<WalletDisplayEntry>(true)) {
            bool soft = entry->GetType() == ResourceType::Soft;
            entry->Set(ResourceValue(entry->GetType(), soft ? ResourceValue::BigNumber(12500.0f) : ResourceValue::BigNumber(42.0f)));
        }
    }
    if (auto* top = ui.GetElementByType<TopPanel>()) {
        top->SetShown(true);
        for (int i = 0; i < 42; ++i) top->NextDay();
        top->StatsUpdate("<sprite=31>3 <sprite=32>2 <sprite=33>1", 12, "+1.25K/s");
        if (auto* name = top->PlyerNameTextField()) name->SetTextWithoutNotify("Atlantis");
    }
    if (auto* modes = ui.GetElementByType<GameModePanel>()) modes->SetPlanMode();
    if (auto* plan = ui.GetElementByType<PlanModePanel>()) plan->SetShown(true);
    if (auto* country = ui.GetElementByType<CountryPanel>()) {
        country->SetShown(true);
        country->SetCountryInfo("<sprite=5> Bavaria", "Germany");
    }
    if (auto* log = ui.GetElementByType<GameplayLogPanel>()) {
        const float hold = 3600.0f;
        log->ShowLog("<sprite=30> " + Country("France") + " \u2192 " + Country("Spain"), hold);
        log->ShowLog("<sprite=3> " + Country("Germany") + " +1<sprite=3>", hold);
        log->ShowLog(Engine::Format::Apply("<sprite=0> +{0}", "1.25K"), hold);
    }
}

ENGINE_REGISTER(ScreenshotMode::Registrar("hud", Hud));

}  // namespace

}  // namespace TQ::UI
