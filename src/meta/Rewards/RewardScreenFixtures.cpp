// Screenshot modes of the calendar and the store: "daily" (the calendar of the first preset
// on day 4, index 3, with Get), "daily_claim" (the reward list of that day's reward, as a
// claim shows it), "store" (the store with 100 gems at an income of 4 a second, the converter
// at 50 %: 50 gems for 6000 coins).
#include "engine/core/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/Economy/Currency/Wallet.h"
#include "framework/UI/Base/UIContainer.h"
#include "gameplay/Controllers/Economy/IncomeHandler.h"
#include "gameplay/Services/ScreensServices.h"
#include "meta/Rewards/DailyRewardsSystem.h"
#include "screens/DailyRewards/DailyRewardsPanel.h"
#include "screens/Rewards/RewardListPanel.h"
#include "screens/ScreenshotMode/ScreenshotMode.h"
#include "screens/Store/StorePanel.h"

namespace TQ::Gameplay::Rewards {

namespace {

using TQ::UI::ScreenshotMode;

// Asks the container first and falls back to a component search from its object, so a panel the
// container does not list can still be found. The result may be null.
template <class T>
T* Panel(ScreenshotMode::Scene& scene) {
    auto* panel = scene.container.GetElementByType<T>();
    return panel ? panel : scene.container.gameObject()->GetComponentInChildren<T>(true);
}

// Takes the preset at index 0 whatever preset the streak has reached, so the picture does not
// depend on the saved progress. Null when there is no system or no preset.
RewardPresetPtr FirstPreset(ScreenshotMode::Scene& scene) {
    DailyRewardsSystem* daily = nullptr;
    SystemHandlerExtension::TryGetEntitySystemComponent(scene.systems, daily);
    return daily && !daily->Presets().empty() ? daily->Presets()[0] : nullptr;
}

void Daily(ScreenshotMode::Scene& scene) {
    ScreenshotMode::HideCountryChoice(scene);
    auto* panel = Panel<TQ::UI::DailyRewardsPanel>(scene);
    auto preset = FirstPreset(scene);
    if (!panel || !preset) return;
    std::vector<TQ::UI::DailyRewardsPanel::RewardData> entries;
    for (const auto& reward : preset->Rewards())
        if (reward) entries.push_back({reward->RewardText(), reward->Icon()});
    // Elements already on the panel are switched off before it is filled again, so leftovers of an
    // earlier fill do not show beside the new entries.
    for (auto* element : panel->Elements()) element->gameObject()->SetActive(false);
    // The position is fixed at 3 instead of being read from the streak, and with no callback given
    // the panel has nothing to call for a claim.
    panel->Initialize(entries, 3, nullptr);
    panel->Show();
}

// Builds the same row as DailyRewardsSystem::Collect but collects nothing, so the wallet, the
// streak and the saves stay as they were.
void DailyClaim(ScreenshotMode::Scene& scene) {
    ScreenshotMode::HideCountryChoice(scene);
    auto* list = Panel<TQ::UI::RewardListPanel>(scene);
    auto preset = FirstPreset(scene);
    // Index 3 is read below, so the preset needs at least four rewards.
    if (!list || !preset || preset->Rewards().size() < 4) return;
    const auto& reward = preset->Rewards()[3];
    TQ::UI::RewardData row;
    row.Icon = reward->Icon();
    row.Text = reward->RewardText();
    row.IsPossibleToTake = true;
    list->GenerateRewards({row});
    list->Show();
}

void Store(ScreenshotMode::Scene& scene) {
    ScreenshotMode::HideCountryChoice(scene);
    // The balance and the income are set before the store is shown, so the panel opens on these
    // values. Set replaces the balance where Add would build on the present one.
    if (auto* wallet = Currency::Wallet::Instance()) wallet->Set(Currency::ResourceType::Hard, Base::BigNumber(100.0f));
    Controllers::IncomeHandler* income = nullptr;
    if (SystemHandlerExtension::TryGetEntitySystemComponent(scene.systems, income) && income) income->SetIncome(Base::BigNumber(4.0f));
    auto* store = Panel<TQ::UI::StorePanel>(scene);
    if (!store) return;
    store->Show();
    // The converter is refreshed after Show, once the balance and the income are both in place.
    if (auto* converter = store->ConverterPanel()) converter->UpdatePanel();
}

ENGINE_REGISTER(ScreenshotMode::Registrar("daily", Daily));
ENGINE_REGISTER(ScreenshotMode::Registrar("daily_claim", DailyClaim));
ENGINE_REGISTER(ScreenshotMode::Registrar("store", Store));

}  // namespace

}  // namespace TQ::Gameplay::Rewards
