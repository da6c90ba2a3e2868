/*
 * Rewards the time since the last stored activity with soft currency, growing with that time up to
 * a maximum. Initialize turns the absence into a progress from 0 to 1, and ShowWith fills the
 * pop-up and requests the offer. Approving only picks _multiplicator and opens the reward list;
 * when that list closes, the pop-up's close action runs. The soft currency itself is paid in
 * TryRejectOffer, so _multiplicator must keep its value from the choice until then.
 */
#include "meta/Offers/OfflineSoftIncomeOffer.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"
#include "framework/Economy/Currency/Wallet.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/SaveSystem/SaveLoad/SaveLoad.h"
#include "framework/SaveSystem/SaveManager.h"
#include "framework/UI/Base/UIService.h"
#include "gameplay/Controllers/Economy/IncomeHandler.h"
#include "screens/Offers/OfflineSoftIncomePopUp.h"
#include "screens/Rewards/RewardListPanel.h"

using TQ::Gameplay::Base::BigNumber;
using TQ::Gameplay::Currency::ResourceType;
using TQ::Gameplay::Currency::Wallet;

namespace {
TQ::Gameplay::Base::BigNumber HardPrice(int price) { return BigNumber(float(price)); }
}  // namespace

OfflineSoftIncomePopUp* OfflineSoftIncomeOffer::PopUpView() const { return dynamic_cast<OfflineSoftIncomePopUp*>(_offerObject); }

// Worked out anew on each call from the current income. With progress 0.5, a maximum of 120
// minutes and a static multiplier of 1, it is the income times 60.
BigNumber OfflineSoftIncomeOffer::RewardBase() const {
    BigNumber income = _incomeHandler ? _incomeHandler->Income() : BigNumber();
    return income * (_rewardAwaitProgress * float(_maxRewardAwaitTimeInMinutes) * _staticMultiplicator);
}

void OfflineSoftIncomeOffer::StoreNow() {
    const Engine::LocalDateTime now = Engine::Clock::LocalNow();
    if (auto* saves = TQ::Gameplay::SaveLoad::SaveLoad::Saves())
        saves->Save<std::string>(LastActivityKey, Engine::ToIso8601(now.utc, now.offsetSeconds));
}

void OfflineSoftIncomeOffer::OnCreatePopUp(TQ::UI::OfferPopUp&) {
    if (auto* view = PopUpView()) view->Setup(_adsMultiplicator, _hardCurrencyMultiplicator, _hardCurrencyMultiplyPrice);
}

void OfflineSoftIncomeOffer::Initialize(EntitySystem& system) {
    _incomeHandler = nullptr;
    _rewardListPanel = nullptr;
    if (SystemHandler* systems = system.Systems()) {
        SystemHandlerExtension::TryGetEntitySystemComponent(*systems, _incomeHandler);
        if (auto* ui = systems->GetSystemOfType<TQ::UI::UIService>()) _rewardListPanel = ui->GetElementByType<TQ::UI::RewardListPanel>();
    }
    auto* saves = TQ::Gameplay::SaveLoad::SaveLoad::Saves();
    const std::string stored = saves ? saves->Load<std::string>(LastActivityKey, "") : std::string();
    const Engine::TimePoint now = Engine::Clock::UtcNow();
    // With no stored time the absence counts as zero, so a first launch brings no reward as long
    // as the minimum is above zero.
    Engine::TimePoint last = now;
    // A stored text that cannot be parsed becomes the earliest time point, which stands for the
    // longest possible absence.
    if (!stored.empty()) last = Engine::ParseIso8601(stored).value_or(Engine::TimePoint::min());
    const long long minutes =
        last == Engine::TimePoint::min() ? std::numeric_limits<long long>::max()
                                         : std::chrono::duration_cast<std::chrono::minutes>(now - last).count();
    if (minutes >= _minRewardAwaitTimeInMinutes) {
        // 90 minutes against a maximum of 120 give 0.75; anything beyond the maximum is cut to 1.
        // The maximum is a divisor, so it has to be above zero.
        ShowWith(std::clamp(float(double(minutes) / double(_maxRewardAwaitTimeInMinutes)), 0.0f, 1.0f));
    } else {
        Engine::Log::Message("Not enough time passed: {} minutes", minutes);
    }
    // Must come after the old time is read. It also runs when the absence was too short, so short
    // absences do not add up: two of 20 minutes do not meet a minimum of 30.
    StoreNow();
}

void OfflineSoftIncomeOffer::ShowWith(float progress) {
    // Set before anything else, since RewardBase reads it for the text below and again for the
    // payment.
    _rewardAwaitProgress = progress;
    if (auto* view = PopUpView()) {
        view->UpdateReward(RewardBase().ToString(), _rewardAwaitProgress, _maxRewardAwaitTimeInMinutes);
        auto* wallet = Wallet::Instance();
        view->SetHardButtonInteractable(wallet && wallet->IsEnough(ResourceType::Hard, HardPrice(_hardCurrencyMultiplyPrice)));
    }
    // This works only after OfferSystem has registered its callback, so the queue has to be
    // initialized before this offer; otherwise the request is logged and lost.
    TryRequestOffer(*this, false);
}

// Shows the offer at half progress without looking at the stored time.
void OfflineSoftIncomeOffer::FakeShow() { ShowWith(0.5f); }

// Every path returns false, so OfferSystem keeps the offer current while the reward list is open.
// Without a pop-up the choice counts as Normal.
bool OfflineSoftIncomeOffer::TryApproveOffer() {
    auto* view = PopUpView();
    const auto type = view ? view->SelectedRewardType() : OfflineSoftIncomePopUp::RewardType::Normal;
    switch (type) {
        case OfflineSoftIncomePopUp::RewardType::HardCurrency: {
            auto* wallet = Wallet::Instance();
            // Checked again here, because the button's state was set in ShowWith and the balance
            // may have changed since.
            if (!wallet || !wallet->IsEnough(ResourceType::Hard, HardPrice(_hardCurrencyMultiplyPrice))) {
                Engine::Log::Warning("Not enough hard currency!");
                return false;
            }
            // The price is taken now, while the multiplied reward follows only in TryRejectOffer.
            wallet->Subtract(ResourceType::Hard, HardPrice(_hardCurrencyMultiplyPrice));
            _multiplicator = _hardCurrencyMultiplicator;
            ShowRewardList();
            return false;
        }
        case OfflineSoftIncomePopUp::RewardType::Ads: {
            // Without a listener nobody could serve the ad, so the choice has no effect.
            if (_onRewardADRequest.Empty()) return false;
            auto request = std::make_shared<LumeGames::LumeAds::AdRequest>(Placement);
            request->OnReward += [this] {
                // Runs only when the ad grants its reward; until then the multiplier and the
                // pop-up stay as they are.
                _multiplicator = _adsMultiplicator;
                // Makes OfferSystem drop waiting requests of this type; the one on screen is not
                // touched.
                _onInterrupt.Invoke(typeid(OfflineSoftIncomeOffer));
                ShowRewardList();
            };
            _onRewardADRequest.Invoke(request);
            return false;
        }
        case OfflineSoftIncomePopUp::RewardType::Normal: break;
    }
    _multiplicator = 1;
    ShowRewardList();
    return false;
}

void OfflineSoftIncomeOffer::ShowRewardList() {
    auto close = [this] {
        if (auto* view = PopUpView(); view && view->CloseAction()) view->CloseAction()();
    };
    if (!_rewardListPanel) {
        close();  // nothing to show the reward on: pay it at once
        return;
    }
    TQ::UI::RewardData row;
    row.Icon = _softCurrencyIcon;
    // The same product that TryRejectOffer pays, so the list and the wallet agree while the income
    // is unchanged.
    row.Text = (RewardBase() * _multiplicator).ToString();
    row.IsPossibleToTake = true;
    _rewardListPanel->GenerateRewards({row});
    // Approving again before the list has closed would otherwise leave two listeners, and the
    // close action would run twice.
    if (_listening) _rewardListPanel->OnMenuActive.Remove(_panelListener);
    _listening = true;
    _panelListener = _rewardListPanel->OnMenuActive.Add([this, close](const std::string&, bool active, TQ::UI::UIPanel*) {
        // The panel's opening also raises this event; only its closing goes on to the close
        // action.
        if (active) return;
        _rewardListPanel->OnMenuActive.Remove(_panelListener);
        _listening = false;
        close();
    });
    _rewardListPanel->Show();
}

// Closing is also how the reward is collected: a base of 200 with multiplier 3 pays 600. Returning
// true lets OfferSystem hide the pop-up, and it reports OnOfferRejected even though the reward was
// paid.
bool OfflineSoftIncomeOffer::TryRejectOffer() {
    if (auto* wallet = Wallet::Instance()) wallet->Add(ResourceType::Soft, RewardBase() * _multiplicator);
    // Reset after paying, so a bonus does not carry over to the next reward.
    _multiplicator = 1;
    // The next absence is measured from this claim.
    StoreNow();
    return true;
}

void OfflineSoftIncomeOffer::Reflect(Engine::TypeBuilder<OfflineSoftIncomeOffer>& t) {
    t.Field("_staticMultiplicator", &OfflineSoftIncomeOffer::_staticMultiplicator)
        .Field("_adsMultiplicator", &OfflineSoftIncomeOffer::_adsMultiplicator)
        .Field("_hardCurrencyMultiplicator", &OfflineSoftIncomeOffer::_hardCurrencyMultiplicator)
        .Field("_hardCurrencyMultiplyPrice", &OfflineSoftIncomeOffer::_hardCurrencyMultiplyPrice)
        .Field("_minRewardAwaitTimeInMinutes", &OfflineSoftIncomeOffer::_minRewardAwaitTimeInMinutes)
        .Field("_maxRewardAwaitTimeInMinutes", &OfflineSoftIncomeOffer::_maxRewardAwaitTimeInMinutes)
        .Field("_softCurrencyIcon", &OfflineSoftIncomeOffer::_softCurrencyIcon);
}

ENGINE_TYPE(OfflineSoftIncomeOffer, "OfflineSoftIncomeOffer", TQ::Offers::OfferBase, IEntityComponentInit,
            TQ::Offers::IOfferInterrupter);
