// Screenshot mode of the offer pop-ups: "soft_income" (three hours away at 10 coins a
// second: 600 coins, the full wait, the hard-currency choice affordable). It hides the
// country selection of a first start.
#include "engine/core/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "framework/UI/Base/UIContainer.h"
#include "gameplay/Services/ScreensServices.h"
#include "screens/Offers/OfferPopUp.h"
#include "screens/Offers/OfflineIncomePopUp.h"
#include "screens/Offers/OfflineSoftIncomePopUp.h"
#include "screens/ScreenshotMode/ScreenshotMode.h"

namespace TQ::UI {

namespace {

void HideCountryChoice(ScreenshotMode::Scene& scene) {
    if (auto* choice = dynamic_cast<Engine::Component*>(scene.container.GetElementByType<TQ::Gameplay::Services::ISelectCountryPanel>()))
        choice->gameObject()->SetActive(false);
}

void OfflineSoftIncome(ScreenshotMode::Scene& scene) {
    HideCountryChoice(scene);
    auto* popUp = scene.container.gameObject()->GetComponentInChildren<OfflineSoftIncomePopUp>(true);
    if (!popUp) return;
    popUp->Setup(2, 3, 20);
    popUp->UpdateReward("600", 1.0f, 120);
    popUp->SetHardButtonInteractable(true);
    popUp->gameObject()->SetActive(true);
}

void RestoreArmy(ScreenshotMode::Scene& scene) {
    HideCountryChoice(scene);
    auto* popUp = scene.container.gameObject()->GetComponentInChildren<ArmyByADOfferPopUp>(true);
    if (!popUp) return;
    popUp->UpdateIncome("400<sprite=30>");
    popUp->gameObject()->SetActive(true);
}

void OfflineEntries(ScreenshotMode::Scene& scene) {
    HideCountryChoice(scene);
    auto* popUp = scene.container.gameObject()->GetComponentInChildren<OfflineIncomePopUp>(true);
    if (!popUp) return;
    const float fills[] = {1.0f, 0.5f, 0.0f};
    const float minutes[] = {60, 240, 480};
    for (size_t i = 0; i < popUp->Entries().size() && i < 3; ++i) {
        const float fill = fills[i];
        popUp->Entries()[i]->SetProgressCallback([fill] { return fill; }, minutes[i]);
    }
    popUp->UpdateClaimAllButton();
    popUp->gameObject()->SetActive(true);
}

ENGINE_REGISTER(ScreenshotMode::Registrar("soft_income", OfflineSoftIncome));
ENGINE_REGISTER(ScreenshotMode::Registrar("offline_entries", OfflineEntries));
ENGINE_REGISTER(ScreenshotMode::Registrar("restore_army", RestoreArmy));

}  // namespace

}  // namespace TQ::UI
