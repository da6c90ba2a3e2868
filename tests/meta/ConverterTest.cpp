/*
 * Builds the store screen and its currency converter panel by hand on the meta fixture, then
 * drives them through the slider and button clicks. BuildStore registers the scene construction,
 * boots the meta layer and then listens on the bus for conversions; Slide wakes the panel and
 * picks a share. The conversion tests set income and wallet, then compare labels and balances
 * before and after a click. BuildStore has to come first in a test, because the member pointers
 * are null until it has run.
 */
#include <gtest/gtest.h>

#include "MetaFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "meta/Shops/CurrencyConverter.h"
#include "meta/Shops/ShopSystem.h"
#include "meta/Shops/Store.h"
#include "screens/Store/StorePanel.h"

namespace MetaTest {

using namespace TQ::Gameplay::Shops;

class ConverterTest : public MetaFixture {
protected:
    void BuildStore() {
        // The hook is set before BuildMeta, which has to run it: the tests use the pointers filled
        // in here as soon as BuildStore returns.
        beforeMetaInit = [this] {
            auto* ui = runtime->Find("UI");
            auto* storeObject = runtime->CreateObject("StorePanel", ui);
            storePanel = storeObject->AddComponent<TQ::UI::StorePanel>();
            auto* converterObject = runtime->CreateObject("Converter", storeObject);
            // The converter stays inactive while its parts are created and handed over, so the
            // panel does not start half wired. Slide switches it on.
            converterObject->SetActive(false);
            slider = runtime->CreateObject("Slider", converterObject)->AddComponent<Engine::Slider>();
            gems = runtime->CreateObject("Gems", converterObject)->AddComponent<Engine::Label>();
            coins = runtime->CreateObject("Coins", converterObject)->AddComponent<Engine::Label>();
            convert = runtime->CreateObject("Convert", converterObject)->AddComponent<Engine::Button>();
            auto* panel = converterObject->AddComponent<TQ::UI::CurrencyConverterPanel>();
            panel->SetParts(slider, gems, coins, convert);
            storePanel->SetConverterPanel(panel);
            converterPanel = panel;
            open = runtime->CreateObject("Open", ui)->AddComponent<Engine::Button>();
            close = runtime->CreateObject("Close", ui)->AddComponent<Engine::Button>();
            store = Add<Store>();
            store->SetButtons({open}, {close});
            converter = Add<CurrencyConverter>();
            Add<ShopSystem>();
        };
        BuildMeta();
        bus->OnEventTriggered += [this](const std::string& code, const TQ::Gameplay::Base::EventArgs& args) {
            // Arguments can be null or empty, so both are checked before the first one is read. It
            // must hold a float, since any_cast throws on another type.
            if (code == CurrencyConverter::EventName && args && !args->empty()) converted.push_back(std::any_cast<float>((*args)[0]));
        };
    }
    // Moves the slider to an entry of the table and lets the panel start.
    void Slide(int index) {
        converterPanel->gameObject()->SetActive(true);
        // One frame passes between activation and the new value, so the panel has started before
        // the slider moves.
        runtime->Step(0.02);
        slider->SetValue(float(index));
    }

    TQ::UI::StorePanel* storePanel = nullptr;
    TQ::UI::CurrencyConverterPanel* converterPanel = nullptr;
    Engine::Slider* slider = nullptr;
    Engine::Label* gems = nullptr;
    Engine::Label* coins = nullptr;
    Engine::Button* convert = nullptr;
    Engine::Button* open = nullptr;
    Engine::Button* close = nullptr;
    Store* store = nullptr;
    CurrencyConverter* converter = nullptr;
    std::vector<float> converted;
};

TEST_F(ConverterTest, HalfOfAHundredHardAtIncomeFourPaysSixThousandAndShowsTheNextShare) {
    BuildStore();
    income->SetIncome(BigNumber(4.0f));
    wallet->Set(ResourceType::Hard, BigNumber(100.0f));
    // Entry 2 is the half share: 100 hard gives 50, and at income 4 these pay 6000 soft, which is
    // 30 soft per hard unit and point of income.
    Slide(2);
    EXPECT_FLOAT_EQ(converter->CurrentPercent(), 0.5f);
    EXPECT_EQ(gems->Text(), "50");
    EXPECT_EQ(coins->Text(), "6.0K");
    EXPECT_TRUE(convert->Interactable());
    convert->onClick.Invoke();
    EXPECT_FLOAT_EQ(wallet->Get(ResourceType::Hard).Value().Number(), 50.0f);
    EXPECT_EQ(wallet->Get(ResourceType::Soft).Value().GetStartString(), "6K");
    ASSERT_EQ(rewardList->Rewards().size(), 1u);
    EXPECT_EQ(rewardList->Rewards()[0].Text, "6.0K");
    // The share now applies to the 50 hard units left: half is 25, worth 25 * 4 * 30 = 3000.
    EXPECT_EQ(gems->Text(), "25");
    EXPECT_EQ(coins->Text(), "3.0K");
    EXPECT_EQ(converted, std::vector<float>{0.5f});
}

TEST_F(ConverterTest, ConvertButtonNeedsMoreThanOneHardUnitAndNoIncomePaysNothing) {
    BuildStore();
    income->SetIncome(BigNumber(0.0f));
    wallet->Set(ResourceType::Hard, BigNumber(2.0f));
    // Half of 2 is 1, which is shown but is too little to enable the button.
    Slide(2);
    EXPECT_EQ(gems->Text(), "1");
    EXPECT_FALSE(convert->Interactable());
    wallet->Set(ResourceType::Hard, BigNumber(10.0f));
    Slide(4);
    EXPECT_EQ(gems->Text(), "10");
    EXPECT_TRUE(convert->Interactable());
    // Entry 4 is the whole balance. With income 0 the click still spends the 10 hard units and
    // pays 0 soft.
    convert->onClick.Invoke();
    EXPECT_FLOAT_EQ(wallet->Get(ResourceType::Hard).Value().Number(), 0.0f);
    EXPECT_FLOAT_EQ(wallet->Get(ResourceType::Soft).Value().Number(), 0.0f);
}

TEST_F(ConverterTest, StoreButtonsShowAndHideThePanelAndRaiseTheHooks) {
    BuildStore();
    std::vector<std::string> seen;
    storePanel->OnMenuActive += [&](const std::string& key, bool shown, TQ::UI::UIPanel*) { seen.push_back(key + (shown ? " on" : " off")); };
    store->EnableEvent += [&] { seen.push_back("enable"); };
    store->DisableEvent += [&] { seen.push_back("disable"); };
    open->onClick.Invoke();
    EXPECT_TRUE(storePanel->gameObject()->ActiveSelf());
    close->onClick.Invoke();
    EXPECT_FALSE(storePanel->gameObject()->ActiveSelf());
    // The order matters too: the panel reports its change before the store raises its own hook, on
    // opening and on closing.
    EXPECT_EQ(seen, (std::vector<std::string>{"store on", "enable", "store off", "disable"}));
}

}  // namespace MetaTest
