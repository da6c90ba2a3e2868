#pragma once
// The soft currency earned while away: taken as is, multiplied for a rewarded ad or
// multiplied for hard currency. Every choice button records its reward type and runs the
// approve action; the reject action is kept for the offer, which runs it when the reward
// list closes.
#include <string>

#include "screens/Offers/OfferPopUp.h"

namespace Engine {
class Image;
}

class OfflineSoftIncomePopUp : public TQ::UI::OfferPopUp {
public:
    enum class RewardType { Normal = 0, Ads = 1, HardCurrency = 2 };

    // "{0}D {1}H {2}M", "{0}H {1}M" or "{0}M" of a whole number of minutes.
    static std::string ElapsedText(int minutes);
    // The maximum's text: days from 1440 on, minutes alone below an hour past the days.
    static std::string MaximumText(int minutes);

    RewardType SelectedRewardType() const { return _selectedRewardType; }
    const Callback& CloseAction() const { return _closeAction; }

    void Setup(int adsMultiplier, int hardMultiplier, int hardPrice);
    void UpdateReward(const std::string& rewardText, float progress, int maximumMinutes);
    void SetHardButtonInteractable(bool on);
    void SetUpCallbacks(Callback approve, Callback reject) override;

    Engine::Button* AdsButton() const;
    Engine::Button* HardCurrencyButton() const;
    // Set-up from code (tests): the reward text format the template authors.
    void SetRewardTextFormat(std::string format) { _rewardTextFormat = std::move(format); }

    static void Reflect(Engine::TypeBuilder<OfflineSoftIncomePopUp>& t);

private:
    Engine::Ref<Engine::Button> _adsButton;
    Engine::Ref<Engine::Button> _hardCurrencyButton;
    Engine::Ref<Engine::Label> _adsMultiplicatorText;
    Engine::Ref<Engine::Label> _hardCurrencyMultiplicatorText;
    Engine::Ref<Engine::Label> _hardCurrencyMultiplyPriceText;
    Engine::Ref<Engine::Image> _rewardAwaitTimeFill;
    Engine::Ref<Engine::Label> _rewardAwaitTimeText;
    Engine::Ref<Engine::Label> _rewardText;
    std::string _rewardTextFormat;
    std::string _adsMultiplicatorFormat = "x{0}";
    std::string _hardCurrencyMultiplicatorFormat = "x{0}";
    std::string _hardCurrencyMultiplyPriceFormat = "{0}";
    RewardType _selectedRewardType = RewardType::Normal;
    Callback _closeAction;
};
