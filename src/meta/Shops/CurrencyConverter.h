#pragma once
// Turns a chosen share of the hard balance into soft currency worth a fixed number of
// seconds of income per hard unit. The store's converter panel picks the share.
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "framework/Economy/Base/BigNumber.h"
#include "gameplay/Base/IEventCreator.h"
#include "meta/Shops/IShopComponent.h"

namespace TQ::UI {
class CurrencyConverterPanel;
class RewardListPanel;
}  // namespace TQ::UI
namespace TQ::Gameplay::Controllers {
class IncomeHandler;
}

namespace TQ::Gameplay::Shops {

class CurrencyConverter : public Engine::Object, public IShopComponent, public Base::IEventCreator {
public:
    using BigNumber = Base::BigNumber;
    static constexpr const char* EventName = "currency_convert";

    float ConversionRate() const { return _conversionRate; }
    const BigNumber& CurrentGems() const { return _currentGems; }
    const BigNumber& CurrentCoins() const { return _currentCoins; }
    float CurrentPercent() const { return _currentPercent; }
    const std::vector<std::string>& EventNames() const override { return _eventNames; }

    void Initialize(EntitySystem& system) override;
    // p: the share of the hard balance (0.5 for half).
    void ValueChanged(float percent);
    void TryConvert();

    Base::NamedEvent& OnEvent() override { return _onEvent; }

    static void Reflect(Engine::TypeBuilder<CurrencyConverter>& t);

private:
    float _conversionRate = 30.0f;
    TQ::UI::CurrencyConverterPanel* _currencyConverterPanel = nullptr;
    TQ::UI::RewardListPanel* _rewardListPanel = nullptr;
    Controllers::IncomeHandler* _incomeHandler = nullptr;
    BigNumber _currentGems;
    BigNumber _currentCoins;
    float _currentPercent = 0.0f;
    const std::vector<std::string> _eventNames{EventName};
    Base::NamedEvent _onEvent;
};

}  // namespace TQ::Gameplay::Shops
