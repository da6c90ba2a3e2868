// The reward list, loading and ad-skip panels and the pre-interstitial pop-up from their
// shipped templates.
#include "PanelFixture.h"
#include "engine/anim/ParticleSystem.h"
#include "screens/Rewards/ADSkipPanel.h"
#include "screens/Rewards/InterstitialPopUp.h"
#include "screens/Rewards/RewardListPanel.h"
#include "screens/Rewards/RewardLoadingPanel.h"

using namespace ScreensTest;

namespace {

// Opens the reward panels, calls them as the game would and records their events and callbacks.
// For the reward list the order is GenerateRewards, which builds the rows under the content
// object, then Show with an optional callback, then a click that closes the list again. The
// fixture opens that list for its own tests. The last two tests use the plain panel fixture and
// open the loading, ad-skip and pre-interstitial panels themselves.
class Rewards : public PanelFixture {
protected:
    void SetUp() override {
        PanelFixture::SetUp();
        panel = Open<TQ::UI::RewardListPanel>("UI/Panels/RewardListPanel");
        ASSERT_NE(panel, nullptr);
        panel->OnMenuActive += [this](const std::string& key, bool shown, TQ::UI::UIPanel* p) {
            events.push_back(key + (shown ? " shown" : " hidden"));
            // Each event must also carry the panel that raised it, so a listener shared by several
            // panels can tell them apart.
            EXPECT_EQ(p, panel);
        };
    }
    // Texts count up from "+1", and no icon is set, so such rows keep the picture of the template.
    static std::vector<TQ::UI::RewardData> Rows(int n, bool takeable = true) {
        std::vector<TQ::UI::RewardData> rows(n);
        for (int i = 0; i < n; ++i) {
            rows[i].Text = "+" + std::to_string(i + 1);
            rows[i].IsPossibleToTake = takeable;
        }
        return rows;
    }
    Engine::GameObject* Content() const { return Object("RewardListPanel/Window/Content"); }
    float Scale() const { return Content()->transform().LocalScale().x; }

    TQ::UI::RewardListPanel* panel = nullptr;
    std::vector<std::string> events;
};

}  // namespace

TEST_F(Rewards, TheRowsAreScaledByTheirCountHiddenOnesIncluded) {
    struct Case {
        int rows;
        // One row is drawn at double size, two at 1.5, and three or more at 1. An empty list is
        // scaled like a single row.
        float scale;
    } cases[] = {{1, 2.0f}, {2, 1.5f}, {3, 1.0f}, {5, 1.0f}, {0, 2.0f}};
    for (const auto& c : cases) {
        panel->GenerateRewards(Rows(c.rows));
        // Each build replaces the rows of the one before: after five rows, a build with none
        // leaves no children.
        EXPECT_EQ(Content()->ChildCount(), size_t(c.rows)) << c.rows;
        EXPECT_FLOAT_EQ(Scale(), c.scale) << c.rows;
        EXPECT_EQ(Content()->transform().LocalScale(), glm::vec3(c.scale));
    }
    auto rows = Rows(2);
    // A row that cannot be taken is still created and counted, just switched off. The scale is
    // therefore that of two rows, 1.5, and not the 2 of the single visible one.
    rows[1].IsPossibleToTake = false;
    panel->GenerateRewards(rows);
    ASSERT_EQ(Content()->ChildCount(), 2u);
    EXPECT_TRUE(Content()->Child(0)->ActiveSelf());
    EXPECT_FALSE(Content()->Child(1)->ActiveSelf());
    EXPECT_FLOAT_EQ(Scale(), 1.5f);
}

TEST_F(Rewards, ARowShowsItsIconAndTextWithTheYellowGlow) {
    auto gem = Engine::Sprite::Find("UI/SpriteAtlas:gem");
    // Only the first row gets an icon and a text with a sprite tag; the second is left as Rows
    // made it, to show the fallback.
    auto rows = Rows(2);
    rows[0].Icon = gem;
    rows[0].Text = "+5<sprite=1>";
    panel->GenerateRewards(rows);
    auto* first = Content()->Child(0);
    EXPECT_EQ(first->FindChild("Icon")->GetComponent<Engine::Image>()->GetSprite(), gem);
    EXPECT_EQ(first->FindChild("Text")->GetComponent<Engine::Label>()->Text(), "+5<sprite=1>");
    EXPECT_EQ(first->FindChild("Glow")->GetComponent<Engine::ParticleSystem>()->StartColor(), TQ::UI::RewardListPanel::GlowColor);
    // No icon: the row keeps the template's picture.
    EXPECT_EQ(Content()->Child(1)->FindChild("Icon")->GetComponent<Engine::Image>()->GetSprite()->Name(), "coin");
}

TEST_F(Rewards, GetRunsTheCallbackOfTheLastShowOnceAndClosesTheList) {
    int got = 0;
    panel->GenerateRewards(Rows(1));
    panel->GenerateRewards(Rows(3));  // a second build adds no second listener
    panel->Show([&] { ++got; });
    driver->PumpFrames(1);
    EXPECT_TRUE(Active("RewardListPanel"));
    EXPECT_TRUE(Click("RewardListPanel/Window/Get"));
    EXPECT_EQ(got, 1);
    EXPECT_FALSE(Active("RewardListPanel"));
    // One event for the opening and one for the closing, although the rows were built twice
    // before.
    EXPECT_EQ(events, (std::vector<std::string>{"reward_list shown", "reward_list hidden"}));

    // Show without a callback clears the one before.
    panel->Show();
    EXPECT_FALSE(panel->HasGetCallback());
    // The list is open again but has no callback, so the count stays at 1.
    Click("RewardListPanel/Window/Get");
    EXPECT_EQ(got, 1);
    // The close button closes it too, without the callback.
    panel->Show([&] { ++got; });
    EXPECT_TRUE(Click("RewardListPanel/Window/Close"));
    EXPECT_EQ(got, 1);
    EXPECT_FALSE(Active("RewardListPanel"));
}

TEST_F(PanelFixture, LoadingAndAdSkipPanelsAnnounceThemselvesUnderTheirKeys) {
    auto* loading = Open<TQ::UI::RewardLoadingPanel>("UI/Panels/RewardLoadingPanel");
    auto* skip = Open<TQ::UI::ADSkipPanel>("UI/Panels/ADSkipPanel");
    ASSERT_TRUE(loading && skip);
    // Game code asks for these panels by interface, so the container has to find the same objects
    // that way.
    EXPECT_EQ(container->GetElementByType<TQ::Gameplay::Services::IRewardLoadingPanel>(), loading);
    EXPECT_EQ(container->GetElementByType<TQ::Gameplay::Services::IADSkipPanel>(), skip);
    std::vector<std::string> events;
    // One recorder serves both panels, so the list also shows the order of events between them.
    auto record = [&](const std::string& key, bool shown, TQ::UI::UIPanel* p) {
        // The event follows the switch.
        EXPECT_EQ(p->Panel()->ActiveInHierarchy(), shown);
        events.push_back(key + (shown ? "+" : "-"));
    };
    loading->OnMenuActive += record;
    skip->OnMenuActive += record;
    loading->Show();
    loading->Hide();
    skip->Show();
    skip->Hide();
    EXPECT_EQ(events, (std::vector<std::string>{"reward_loading_panel+", "reward_loading_panel-", "ad_skip_panel+", "ad_skip_panel-"}));

    std::vector<std::string> calls;
    // Each call sets one callback and passes null for the other. Both run below, so null does not
    // clear what was set before.
    skip->Initialize([&] { calls.push_back("ticket"); }, nullptr);
    skip->Initialize(nullptr, [&] { calls.push_back("ad"); });
    skip->Show();
    EXPECT_TRUE(Click("ADSkipPanel/Window/UseTicket"));
    // Works without another Show, so using the ticket has not closed the panel.
    EXPECT_TRUE(Click("ADSkipPanel/Window/WatchAd"));
    EXPECT_EQ(calls, (std::vector<std::string>{"ticket", "ad"}));
    EXPECT_EQ(Text("ADSkipPanel/Window/UseTicket/Text"), "Use <sprite=2>");
    // The tag has to be drawn as sprite 2, not merely be present in the text.
    EXPECT_EQ(Sprites("ADSkipPanel/Window/UseTicket/Text"), std::vector<int>{2});
}

TEST_F(PanelFixture, PreInterstitialPopUpFillsItsCountdownAndRewardAndSellsTheAdRemoval) {
    auto* popup = Open<TQ::UI::InterstitialPopUp>("UI/Panels/InterstitialPopUp");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(container->GetElementByType<TQ::UI::InterstitialPopUp>(), popup);
    popup->Show();
    EXPECT_TRUE(Active("InterstitialPopUp"));
    // The fraction goes to the arrow's fill as it is: 0.25 fills a quarter.
    popup->UpdateProgress(0.25f);
    EXPECT_FLOAT_EQ(Fill("InterstitialPopUp/Countdown/Arrow"), 0.25f);
    // The caller formats the reward, and the pop-up shows the text unchanged, tag included.
    popup->SetReward("+1.5K<sprite=0>");
    EXPECT_EQ(Text("InterstitialPopUp/Reward"), "+1.5K<sprite=0>");
    int bought = 0;
    // Registered after Show, and still in force for the click that follows.
    popup->RegisterPurchaseCallback([&] { ++bought; });
    EXPECT_TRUE(Click("InterstitialPopUp/Purchase"));
    EXPECT_EQ(bought, 1);
    popup->Hide();
    EXPECT_FALSE(Active("InterstitialPopUp"));
}
