// The inspection offer on the gameplay tests' planet, with the shipped offer panel in the UI
// container: BB is the player's, AA-1 an unexplored region 120 degrees of arc from its capital.
#include <glm/geometric.hpp>

#include <tuple>

#include "../gameplay/GameplayFixture.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIScreen.h"
#include "framework/Economy/Currency/Wallet.h"
#include "framework/GlobalUtils/SphereObject.h"
#include "gameplay/Controllers/Survey/SurveySettings.h"
#include "gameplay/Controllers/Survey/SurveySystem.h"
#include "screens/Survey/SurveyOfferPanel.h"
#include "screens/Survey/SurveyOfferView.h"
#include "screens/Survey/SurveyStripPanel.h"
#include "world/Planet/PlanetChunkSystem.h"

using namespace GameplayTest;

namespace {

using TQ::Gameplay::Currency::ResourceType;
using TQ::Gameplay::Currency::Wallet;
using TQ::UI::InspectionPanel;

// Drives the inspection offer on the shared gameplay scene: selecting an unexplored region makes
// the view show a priced panel, each frame places it over the region's ball, and the wallet
// decides which button can be used. Two switches decide whether the panel is drawn, the show state
// from the selection and the visible state from the region's chunk; the tests check them apart and
// together. A second fixture puts the strip in the UI and feeds it through the system's event.
// Both fixtures create their objects in the beforeInit hook, which Build() runs, and switch the
// asset root around the template.
class InspectionOffer : public GameplayFixture {
protected:
    // The hook fills in the pointers only when Build() runs it, so whatever uses panel, lens or
    // chunks has to come after Build().
    void SetUp() override {
        GameplayFixture::SetUp();
        const auto planetRoot = std::filesystem::path(ORB_TEST_DATA) / ".." / "gameplay" / "fixtures";
        Engine::Assets::SetRoot(planetRoot);
        Engine::UIScreen::SetSize(glm::vec2(1080, 1920));
        withScreen = true;
        beforeInit = [this, planetRoot] {
            // The shipped root is needed just for the panel's template. The fixture root is put
            // back before the null check, because a failing ASSERT leaves the hook at once and
            // would otherwise leave the wrong root set for the rest of the build.
            Engine::Assets::SetRoot(std::getenv("ORB_ASSETS") ? std::getenv("ORB_ASSETS") : "assets");
            auto* ui = runtime->Find("UI", true);
            ui->AddComponent<Engine::RectTransform>();
            ui->AddComponent<Engine::Canvas>();
            auto* object = runtime->Instantiate("UI/Panels/SurveyOfferPanel", ui);
            Engine::Assets::SetRoot(planetRoot);
            ASSERT_NE(object, nullptr);
            panel = object->GetComponent<InspectionPanel>();
            wallet = runtime->CreateObject("Wallet")->AddComponent<Wallet>();
            inspection = Add<InspectionSystem>();
            inspection->SetSettings(std::make_shared<InspectionSettings>());
            view = Add<TQ::UI::InspectionSystemView>();
            auto* eye = runtime->CreateObject("Eye");
            // The eye sits 30 units back on z from the plane z = 0, where the tests place and move
            // the ball.
            eye->transform().SetPosition(glm::vec3(0, 0, -30));
            lens = eye->AddComponent<Engine::Camera>();
            // AA-1's orbling, its visible part in AA-1's chunk.
            auto* ball = runtime->CreateObject("Ball AA-1");
            ball->transform().SetPosition(glm::vec3(2, 3, 0));
            orblings->balls["AA-1"] = ball->AddComponent<SphereObject>();
            visible = runtime->CreateObject("Visible", ball);
        };
        Build();
        // An ASSERT in the hook returns from the lambda only, so SetUp checks the pointer again
        // before using it.
        ASSERT_NE(panel, nullptr);
        view->SetCamera(lens);
        ASSERT_TRUE(planet->TryGetEntityComponent(chunks));
        chunks->AddObject("AA-1", visible);
        orblings->balls["AA-1"]->ChildObject = visible;
        // Starts the region's chunk as active. With an inactive chunk the offer would stay undrawn
        // after a selection, and the tests that switch the chunk off would have nothing to change.
        chunks->BorderActiveChanged("AA-1", true);
        Engine::Canvas::LayoutAll();
        Approve("BB");
    }
    // The layout pass comes after the step, so positions read from the panel's rect are those of
    // the frame just run.
    void Frame() {
        Frames(1, 0.1f);
        Engine::Canvas::LayoutAll();
    }
    // The expected label goes through BigNumber and the panel's own coin symbol instead of a
    // literal, so a new number format does not break the price check.
    std::string Price() const { return TQ::Gameplay::Base::BigNumber(11.25f).ToString() + panel->CoinSymbol(); }

    // These stay null until Build() has run; chunks is looked up right after it. The class never
    // deletes what they point to.
    InspectionPanel* panel = nullptr;
    TQ::UI::InspectionSystemView* view = nullptr;
    InspectionSystem* inspection = nullptr;
    Wallet* wallet = nullptr;
    Engine::Camera* lens = nullptr;
    Engine::GameObject* visible = nullptr;
    TQ::Gameplay::Planet::PlanetChunkSystem* chunks = nullptr;
};

}  // namespace

// Only (true, true) may switch the object on. The same panel goes through all four pairs, so each
// case also starts from what the one before it left behind.
TEST_F(InspectionOffer, ThePanelIsOnExactlyWhenShownAndVisible) {
    // (show, visible) -> on
    for (auto [show, visibleState] : {std::tuple{false, false}, {true, false}, {false, true}, {true, true}}) {
        if (show) panel->Show("1", true);
        else panel->Hide();
        panel->SetVisible(visibleState);
        EXPECT_EQ(panel->gameObject()->ActiveSelf(), show && visibleState) << show << " " << visibleState;
        EXPECT_EQ(panel->Active(), show && visibleState);
    }
}

TEST_F(InspectionOffer, EveryCostLabelShowsTheCostAndTheButtonsFollowWhetherTheWalletCanPay) {
    // Without this check the label loop below would pass on an empty list.
    ASSERT_GE(panel->CostTexts().size(), 2u);
    for (bool canPay : {true, false}) {
        panel->Show("42", canPay);
        for (const auto& label : panel->CostTexts()) EXPECT_EQ(label.Get()->Text(), "42" + panel->CoinSymbol());
        EXPECT_EQ(panel->InspectButton()->Interactable(), canPay);
        EXPECT_EQ(panel->AdInspectButton()->gameObject()->ActiveSelf(), !canPay);
    }
}

// Each setter is called twice with a different listener. If the second call added to the first,
// the three clicks would leave six entries instead of three.
TEST_F(InspectionOffer, CallbacksReplaceTheEarlierListeners) {
    std::vector<std::string> calls;
    panel->SetInspectionCallback([&](bool byAd) { calls.push_back(byAd ? "old ad" : "old coins"); });
    panel->SetInspectionCallback([&](bool byAd) { calls.push_back(byAd ? "ad" : "coins"); });
    panel->SetCloseCallback([&] { calls.push_back("old close"); });
    panel->SetCloseCallback([&] { calls.push_back("close"); });
    // Invoke() fires the event directly, so it does not matter that the panel was never shown
    // here.
    panel->InspectButton()->onClick.Invoke();
    panel->AdInspectButton()->onClick.Invoke();
    panel->CloseButton()->onClick.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"coins", "ad", "close"}));
}

TEST_F(InspectionOffer, TheOfferFollowsItsRegionAndHidesWhileItsChunkIsInactive) {
    EXPECT_FALSE(panel->Active());
    countryHandler->SelectCountryAndRegion("AA", "AA-1");
    // The show state is set by the selection itself; whether the panel is drawn is checked only
    // after a frame has run.
    EXPECT_TRUE(panel->ShowState());
    EXPECT_EQ(view->PivotPoint(), orblings->balls["AA-1"]);
    // 5 + (120^2 / 32400 * 0.9 + 0.1) * 5 * 2.5 (the fixture's "costmult") = 11.25; the wallet is empty.
    EXPECT_EQ(panel->CostTexts()[0].Get()->Text(), Price());
    EXPECT_FALSE(panel->InspectButton()->Interactable());
    Frame();
    ASSERT_TRUE(panel->Active());
    const glm::vec3 screen = lens->WorldToScreenPoint(glm::vec3(2, 3, 0));
    auto* rect = Engine::RectTransform::Of(panel->gameObject());
    // The rect's local origin is its pivot, the point that has to lie on the ball's screen
    // position, within 2 units.
    const glm::vec2 pivot = rect->LocalPointToScreenPoint(glm::vec2(0.0f));
    EXPECT_LE(glm::distance(pivot, glm::vec2(screen)), 2.0f);
    // The ball moves: the offer goes with it.
    orblings->balls["AA-1"]->transform().SetPosition(glm::vec3(-4, -1, 0));
    // The panel takes up the ball's new position in its frame update, so a frame has to run before
    // the comparison.
    Frame();
    const glm::vec3 moved = lens->WorldToScreenPoint(glm::vec3(-4, -1, 0));
    EXPECT_LE(glm::distance(rect->LocalPointToScreenPoint(glm::vec2(0.0f)), glm::vec2(moved)), 2.0f);
    // Out of view: still selected, not drawn; back in view: drawn again.
    chunks->BorderActiveChanged("AA-1", false);
    Frame();
    EXPECT_TRUE(panel->ShowState());
    EXPECT_FALSE(panel->gameObject()->ActiveSelf());
    chunks->BorderActiveChanged("AA-1", true);
    Frame();
    EXPECT_TRUE(panel->gameObject()->ActiveSelf());
    countryHandler->Deselect();
    // Deselecting hides the panel at once, with no frame in between, and also drops the pivot.
    EXPECT_FALSE(panel->gameObject()->ActiveSelf());
    EXPECT_EQ(view->PivotPoint(), nullptr);
}

TEST_F(InspectionOffer, AWalletChangeRefreshesTheOfferOnlyWhileItIsOnScreen) {
    countryHandler->SelectCountryAndRegion("AA", "AA-1");
    Frame();
    ASSERT_TRUE(panel->Active());
    EXPECT_TRUE(panel->AdInspectButton()->gameObject()->ActiveSelf());
    wallet->Add(ResourceType::Soft, 20.0f);
    // 20 covers 11.25, so the two buttons swap on the wallet's change alone; no frame runs between
    // the Add and the checks.
    EXPECT_TRUE(panel->InspectButton()->Interactable());
    EXPECT_FALSE(panel->AdInspectButton()->gameObject()->ActiveSelf());
    // Hidden by the chunk: a change leaves the buttons and the panel alone.
    chunks->BorderActiveChanged("AA-1", false);
    Frame();
    wallet->Subtract(ResourceType::Soft, 15.0f);
    EXPECT_FALSE(panel->gameObject()->ActiveSelf());
    // 20 - 15 = 5 no longer covers 11.25, so a refresh would have greyed the button. That it is
    // still interactable shows the change was passed over.
    EXPECT_TRUE(panel->InspectButton()->Interactable());
    // Deselected: a change does not bring it back.
    countryHandler->Deselect();
    // The chunk is made active again so that only the missing selection can keep the panel away.
    chunks->BorderActiveChanged("AA-1", true);
    wallet->Add(ResourceType::Soft, 1.0f);
    Frame();
    EXPECT_FALSE(panel->gameObject()->ActiveSelf());
    EXPECT_FALSE(panel->ShowState());
}

TEST_F(InspectionOffer, InspectPaysWhenTheWalletHoldsThePriceAndCloseDeselects) {
    // Makes sure that the wallet filled here is the one that code going through Wallet::Instance()
    // pays from.
    ASSERT_EQ(Wallet::Instance(), wallet);
    countryHandler->SelectCountryAndRegion("AA", "AA-1");
    ASSERT_TRUE(panel->ShowState());
    panel->CloseButton()->onClick.Invoke();
    EXPECT_FALSE(panel->ShowState());
    EXPECT_EQ(countryHandler->SelectedRegion(), nullptr);

    wallet->Add(ResourceType::Soft, 10.0f);
    // Closing cleared the selection in the controller, so the region has to be selected again
    // before the offer can be used.
    countryHandler->SelectCountryAndRegion("AA", "AA-1");
    // Invoke() gets past a greyed button, so this tests the payment check behind it and not the
    // button's state.
    panel->InspectButton()->onClick.Invoke();
    EXPECT_FALSE(Region("AA-1")->Explored());  // 10 < 11.25 (the wallet compares whole numbers)
    EXPECT_TRUE(panel->ShowState());
    wallet->Add(ResourceType::Soft, 2.0f);
    panel->InspectButton()->onClick.Invoke();
    EXPECT_TRUE(Region("AA-1")->Explored());
    EXPECT_FALSE(panel->ShowState());
    // The exact price is taken although the comparison uses whole numbers: 12 - 11.25 = 0.75.
    EXPECT_NEAR(wallet->Get(ResourceType::Soft).Value().Number(), 0.75f, 1e-4f);
}

namespace {

// The same scene with the running inspections' strip in the UI.
class InspectionStripView : public GameplayFixture {
protected:
    // The view is added but not kept, since the test sees its work through the strip: it passes
    // the system's list on.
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
            Add<TQ::UI::InspectionSystemView>();
        };
        Build();
        ASSERT_NE(strip, nullptr);
    }
    TQ::UI::CurrentInspectionsPanel* strip = nullptr;
    InspectionSystem* inspection = nullptr;
};

}  // namespace

TEST_F(InspectionStripView, TheStripMirrorsTheControllersList) {
    // SetUp left the fixture root in place, so the shipped root is set again before the event
    // makes the strip build its elements.
    Engine::Assets::SetRoot(std::getenv("ORB_ASSETS") ? std::getenv("ORB_ASSETS") : "assets");
    // The event is raised by hand, so no inspection has to run. Each call carries the whole list:
    // AA-2, missing from the second one, loses its element.
    inspection->OnInspectionDataChanged.Invoke({{"AA-1", 0.75f}, {"AA-2", 0.25f}});
    EXPECT_EQ(strip->Count(), 2u);
    ASSERT_NE(strip->Element("AA-2"), nullptr);
    EXPECT_FLOAT_EQ(strip->Element("AA-2")->Fill(), 0.25f);
    inspection->OnInspectionDataChanged.Invoke({{"AA-1", 0.5f}});
    EXPECT_EQ(strip->Count(), 1u);
    EXPECT_EQ(strip->Element("AA-2"), nullptr);
}
