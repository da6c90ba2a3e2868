// The inspection offer on the gameplay tests' planet, with the shipped offer panel in the UI
// container: BB is the player's, AA-1 an unexplored region 120 degrees of arc from its capital.
#include "../gameplay/GameplayFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "framework/Economy/Currency/Wallet.h"
#include "gameplay/Controllers/Survey/SurveySettings.h"
#include "gameplay/Controllers/Survey/SurveySystem.h"
#include "screens/Survey/SurveyStripPanel.h"
#include "screens/Survey/SurveyOfferPanel.h"
#include "screens/Survey/SurveyOfferView.h"

using namespace GameplayTest;

namespace {

using TQ::Gameplay::Currency::ResourceType;
using TQ::Gameplay::Currency::Wallet;

class InspectionOffer : public GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        const auto planetRoot = std::filesystem::path(ORB_TEST_DATA) / ".." / "gameplay" / "fixtures";
        Engine::Assets::SetRoot(planetRoot);
        withScreen = true;
        beforeInit = [this, planetRoot] {
            Engine::Assets::SetRoot(std::getenv("ORB_ASSETS") ? std::getenv("ORB_ASSETS") : "assets");
            auto* ui = runtime->Find("UI", true);
            auto* object = runtime->Instantiate("UI/Panels/SurveyOfferPanel", ui);
            Engine::Assets::SetRoot(planetRoot);
            ASSERT_NE(object, nullptr);
            panel = object->GetComponent<TQ::UI::InspectionOfferPanel>();
            wallet = runtime->CreateObject("Wallet")->AddComponent<Wallet>();
            inspection = Add<InspectionSystem>();
            inspection->SetSettings(std::make_shared<InspectionSettings>());
            Add<TQ::UI::InspectionOfferView>();
        };
        Build();
        ASSERT_NE(panel, nullptr);
        Approve("BB");
    }

    TQ::UI::InspectionOfferPanel* panel = nullptr;
    InspectionSystem* inspection = nullptr;
    Wallet* wallet = nullptr;
};

TEST_F(InspectionOffer, SelectingAnUnexploredRegionShowsItsPriceAndDeselectingHidesIt) {
    EXPECT_FALSE(panel->IsShown());
    countryHandler->SelectCountryAndRegion("AA", "AA-1");
    ASSERT_TRUE(panel->IsShown());
    // 5 + (120^2 / 32400 * 0.9 + 0.1) * 5 * 2.5 (the fixture's "costmult") = 11.25
    EXPECT_EQ(panel->PriceText(), TQ::Gameplay::Base::BigNumber(11.25f).ToString());
    countryHandler->Deselect();
    EXPECT_FALSE(panel->IsShown());
}

TEST_F(InspectionOffer, PayExploresTheRegionWhenTheWalletHoldsThePrice) {
    ASSERT_EQ(Wallet::Instance(), wallet);
    wallet->Add(ResourceType::Soft, 10.0f);
    countryHandler->SelectCountryAndRegion("AA", "AA-1");
    auto* pay = runtime->Find("UI/InspectionOfferPanel/Pay", true);
    ASSERT_NE(pay, nullptr);
    auto* button = pay->GetComponent<Engine::Button>();
    ASSERT_NE(button, nullptr);
    button->onClick.Invoke();
    EXPECT_FALSE(Region("AA-1")->Explored());  // 10 < 11.25 (the wallet compares whole numbers)
    EXPECT_TRUE(panel->IsShown());
    wallet->Add(ResourceType::Soft, 2.0f);
    button->onClick.Invoke();
    EXPECT_TRUE(Region("AA-1")->Explored());
    EXPECT_FALSE(panel->IsShown());
    EXPECT_NEAR(wallet->Get(ResourceType::Soft).Value().Number(), 0.75f, 1e-4f);
}

}  // namespace

namespace {

// The same scene with the running inspections' strip in the UI.
class InspectionStripView : public GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        const auto planetRoot = std::filesystem::path(ORB_TEST_DATA) / ".." / "gameplay" / "fixtures";
        Engine::Assets::SetRoot(planetRoot);
        withScreen = true;
        beforeInit = [this, planetRoot] {
            Engine::Assets::SetRoot(std::getenv("ORB_ASSETS") ? std::getenv("ORB_ASSETS") : "assets");
            auto* object = runtime->Instantiate("UI/Panels/SurveyStripPanel", runtime->Find("UI", true));
            Engine::Assets::SetRoot(planetRoot);
            ASSERT_NE(object, nullptr);
            strip = object->GetComponent<TQ::UI::CurrentInspectionsPanel>();
            runtime->CreateObject("Wallet")->AddComponent<Wallet>();
            inspection = Add<InspectionSystem>();
            inspection->SetSettings(std::make_shared<InspectionSettings>());
            Add<TQ::UI::InspectionOfferView>();
        };
        Build();
        ASSERT_NE(strip, nullptr);
    }
    TQ::UI::CurrentInspectionsPanel* strip = nullptr;
    InspectionSystem* inspection = nullptr;
};

}  // namespace

TEST_F(InspectionStripView, TheStripMirrorsTheControllersList) {
    Engine::Assets::SetRoot(std::getenv("ORB_ASSETS") ? std::getenv("ORB_ASSETS") : "assets");
    inspection->OnInspectionDataChanged.Invoke({{"AA-1", 0.75f}, {"AA-2", 0.25f}});
    EXPECT_EQ(strip->Count(), 2u);
    ASSERT_NE(strip->Element("AA-2"), nullptr);
    EXPECT_FLOAT_EQ(strip->Element("AA-2")->Fill(), 0.25f);
    inspection->OnInspectionDataChanged.Invoke({{"AA-1", 0.5f}});
    EXPECT_EQ(strip->Count(), 1u);
    EXPECT_EQ(strip->Element("AA-2"), nullptr);
}
