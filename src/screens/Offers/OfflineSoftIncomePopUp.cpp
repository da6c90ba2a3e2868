/*
 * Presents the currency earned while away, with its waiting time, and lets the player choose how
 * to take it. Setup writes the multipliers and the price, and UpdateReward writes the amount, the
 * fill bar and the elapsed and maximum times. Each of the three choice buttons stores its reward
 * type before running approve, so the approve action can read the choice from the pop-up. The
 * reject action is only stored here and handed out through CloseAction.
 */
#include "screens/Offers/OfflineSoftIncomePopUp.h"

#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/TypeReflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

// Whole days are split off first, then hours, and the rest is minutes: 1530 gives 1, 1 and 30, so
// "1D 1H 30M". Leading zero units are left out, and 0 gives "0M".
std::string OfflineSoftIncomePopUp::ElapsedText(int minutes) {
    const int d = minutes / 1440;
    const int h = (minutes % 1440) / 60;
    const int m = minutes - d * 1440 - h * 60;
    if (d > 0) return Engine::Format::Apply("{0}D {1}H {2}M", d, h, m);
    if (h > 0) return Engine::Format::Apply("{0}H {1}M", h, m);
    return Engine::Format::Apply("{0}M", m);
}

std::string OfflineSoftIncomePopUp::MaximumText(int minutes) {
    const int d = minutes / 1440;
    const int h = (minutes % 1440) / 60;
    const int m = minutes - d * 1440 - h * 60;
    // The day test has to come first: 1450 leaves 10 past the day and would otherwise pass the
    // next test and lose its day. Here it gives "1D 0H 10M", while 45 gives "45M" and 60 gives "1H
    // 0M".
    if (minutes >= 1440) return Engine::Format::Apply("{0}D {1}H {2}M", d, h, m);
    if (minutes % 1440 < 60) return Engine::Format::Apply("{0}M", m);
    return Engine::Format::Apply("{0}H {1}M", h, m);
}

Engine::Button* OfflineSoftIncomePopUp::AdsButton() const { return _adsButton.Get(); }
Engine::Button* OfflineSoftIncomePopUp::HardCurrencyButton() const { return _hardCurrencyButton.Get(); }

void OfflineSoftIncomePopUp::Setup(int adsMultiplier, int hardMultiplier, int hardPrice) {
    if (auto* l = _adsMultiplicatorText.Get()) l->SetText(Engine::Format::Apply(_adsMultiplicatorFormat, adsMultiplier));
    if (auto* l = _hardCurrencyMultiplicatorText.Get())
        l->SetText(Engine::Format::Apply(_hardCurrencyMultiplicatorFormat, hardMultiplier));
    if (auto* l = _hardCurrencyMultiplyPriceText.Get()) l->SetText(Engine::Format::Apply(_hardCurrencyMultiplyPriceFormat, hardPrice));
}

void OfflineSoftIncomePopUp::UpdateReward(const std::string& rewardText, float progress, int maximumMinutes) {
    if (auto* l = _rewardText.Get()) l->SetText(Engine::Format::Apply(_rewardTextFormat, rewardText));
    if (auto* fill = _rewardAwaitTimeFill.Get()) fill->SetFillAmount(progress);
    // Rounded down, so a minute counts only once it is complete. A maximum of 480 at progress 0.25
    // gives 120 and the text "2H 0M/8H 0M". Progress is not clamped here; the caller keeps it
    // between 0 and 1.
    const int elapsed = int(std::floor(double(maximumMinutes) * double(progress)));
    if (auto* l = _rewardAwaitTimeText.Get())
        l->SetText(Engine::Format::Apply("{0}/{1}", ElapsedText(elapsed), MaximumText(maximumMinutes)));
}

void OfflineSoftIncomePopUp::SetHardButtonInteractable(bool on) {
    if (auto* b = _hardCurrencyButton.Get()) b->SetInteractable(on);
}

void OfflineSoftIncomePopUp::SetUpCallbacks(Callback approve, Callback reject) {
    Engine::WeakRef<OfflineSoftIncomePopUp> self(this);
    // Builds one listener per reward type, each with its own copy of approve. The type is stored
    // before approve runs, as the approve action would otherwise see the previous choice. If the
    // pop-up is gone, approve still runs.
    auto choose = [self, approve](RewardType type) {
        return [self, approve, type] {
            if (auto* p = self.Get()) p->_selectedRewardType = type;
            if (approve) approve();
        };
    };
    if (auto* b = _adsButton.Get()) b->onClick.Add(choose(RewardType::Ads));
    if (auto* b = _hardCurrencyButton.Get()) b->onClick.Add(choose(RewardType::HardCurrency));
    // The reject button is a choice too: it takes the plain reward and approves. The base version
    // is not called, as it would attach reject to this button.
    if (auto* b = rejectButton.Get()) b->onClick.Add(choose(RewardType::Normal));
    _closeAction = std::move(reject);
}

void OfflineSoftIncomePopUp::Reflect(Engine::TypeBuilder<OfflineSoftIncomePopUp>& t) {
    // The formats are reflected beside the widgets; the selected type and the close action are
    // run-time state and stay out.
    t.Field("_adsButton", &OfflineSoftIncomePopUp::_adsButton)
        .Field("_hardCurrencyButton", &OfflineSoftIncomePopUp::_hardCurrencyButton)
        .Field("_adsMultiplicatorText", &OfflineSoftIncomePopUp::_adsMultiplicatorText)
        .Field("_hardCurrencyMultiplicatorText", &OfflineSoftIncomePopUp::_hardCurrencyMultiplicatorText)
        .Field("_hardCurrencyMultiplyPriceText", &OfflineSoftIncomePopUp::_hardCurrencyMultiplyPriceText)
        .Field("_rewardAwaitTimeFill", &OfflineSoftIncomePopUp::_rewardAwaitTimeFill)
        .Field("_rewardAwaitTimeText", &OfflineSoftIncomePopUp::_rewardAwaitTimeText)
        .Field("_rewardText", &OfflineSoftIncomePopUp::_rewardText)
        .Field("_rewardTextFormat", &OfflineSoftIncomePopUp::_rewardTextFormat)
        .Field("_adsMultiplicatorFormat", &OfflineSoftIncomePopUp::_adsMultiplicatorFormat)
        .Field("_hardCurrencyMultiplicatorFormat", &OfflineSoftIncomePopUp::_hardCurrencyMultiplicatorFormat)
        .Field("_hardCurrencyMultiplyPriceFormat", &OfflineSoftIncomePopUp::_hardCurrencyMultiplyPriceFormat);
}

ENGINE_TYPE(OfflineSoftIncomePopUp, "OfflineSoftIncomePopUp", TQ::UI::OfferPopUp);
