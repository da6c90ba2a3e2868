// Screenshot mode "spin": the scene's wheel after the day's free spin, at rest with the paid
// segment under the pointer, the reward list closed again (4/5 spins left, the ad tooltip,
// new spins in 05:07).
// Shoot it once the spin is over: `--dt 0.05 --frames 200`.
#include "engine/core/Format.h"
#include "engine/core/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/sequences/Sequence.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/UI/Base/UIContainer.h"
#include "gameplay/Services/ScreensServices.h"
#include "meta/Offers/SpinOffer.h"
#include "screens/Offers/SpinPopUp.h"
#include "screens/Rewards/RewardListPanel.h"
#include "screens/ScreenshotMode/ScreenshotMode.h"

namespace {

using TQ::UI::ScreenshotMode;

Engine::Sequence CloseListAfterSpin(SpinPopUp* popUp, TQ::UI::RewardListPanel* list) {
    while (popUp->IsSpinning()) co_await Engine::NextFrame();
    co_await Engine::NextFrame();
    if (list && list->gameObject()->ActiveSelf()) list->Hide();
}

void Spin(ScreenshotMode::Scene& scene) {
    ScreenshotMode::HideCountryChoice(scene);
    SpinOffer* offer = nullptr;
    SystemHandlerExtension::TryGetEntitySystemComponent(scene.systems, offer);
    auto* popUp = offer ? dynamic_cast<SpinPopUp*>(offer->PopUp()) : nullptr;
    if (!popUp) return;
    popUp->gameObject()->SetActive(true);
    auto* list = scene.container.GetElementByType<TQ::UI::RewardListPanel>();
    popUp->UpdateTimeBeforeRerolls(Engine::TimeSpan{5 * 3600 + 7 * 60});
    offer->TryStartSpin();
    popUp->StartSequence(CloseListAfterSpin(popUp, list));
}

ENGINE_REGISTER(ScreenshotMode::Registrar("spin", Spin));

}  // namespace
