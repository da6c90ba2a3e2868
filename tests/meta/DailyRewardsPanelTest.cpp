/*
 * Builds a small reward calendar under the fixture's UI object and checks the state of its tiles,
 * first with data the test feeds to the panel and then with a DailyRewardsView driving it.
 * BuildCalendar wires the panel through a hook that runs inside BuildMeta, so the panel pointers
 * are usable once it returns. From there a press of Get leads either to the test's own callback or
 * to an ad request, and the tiles are read back through States. The last test restarts the program
 * to see how a claim made earlier shapes the calendar.
 */
#include <gtest/gtest.h>

#include "MetaFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "meta/Rewards/DailyRewardsView.h"
#include "screens/DailyRewards/DailyRewardsPanel.h"

namespace MetaTest {

using TQ::UI::DailyRewardsPanel;
using TQ::UI::RewardElementState;

// One day tile as a scene would author it.
inline std::shared_ptr<const Engine::Template> DayTile() {
    return std::make_shared<const Engine::Template>(Engine::Json::parse(R"({
      "name": "Day",
      "components": [
        { "$type": "Engine.RectTransform" }, { "$type": "Engine.Button" },
        { "$type": "TQ.UI.DailyRewardsPanelElement", "_text": { "$ref": "Day/Text" }, "_dayText": { "$ref": "Day/DayText" },
          "_lockObject": { "$ref": "Day/Lock" }, "_collectedObject": { "$ref": "Day/Collected" } }
      ],
      "children": [
        { "name": "Text", "components": [ { "$type": "Engine.RectTransform" }, { "$type": "Engine.Label" } ] },
        { "name": "DayText", "components": [ { "$type": "Engine.RectTransform" }, { "$type": "Engine.Label" } ] },
        { "name": "Lock" }, { "name": "Collected" }
      ]
    })"));
}

class DailyRewardsPanelTest : public MetaFixture {
protected:
    void BuildCalendar(bool withView) {
        // The hook has to be in place before BuildMeta, which runs it. It takes `withView` by
        // value because it is stored in the fixture beyond this scope.
        beforeMetaInit = [this, withView] {
            auto* ui = runtime->Find("UI");
            auto* panelObject = runtime->CreateObject("DailyRewardsPanel", ui);
            panel = panelObject->AddComponent<DailyRewardsPanel>();
            auto* content = runtime->CreateObject("Content", panelObject)->AddComponent<Engine::RectTransform>();
            get = runtime->CreateObject("Get", panelObject);
            getButton = get->AddComponent<Engine::Button>();
            panel->SetParts(content, DayTile(), get);
            // The view comes last, so the panel already has its content, tile template and Get
            // object when the view starts to use it.
            if (withView) Add<DailyRewardsView>();
        };
        BuildMeta();
    }
    std::vector<RewardElementState> States() const {
        std::vector<RewardElementState> out;
        for (auto* e : panel->Elements()) out.push_back(e->State());
        return out;
    }

    DailyRewardsPanel* panel = nullptr;
    Engine::GameObject* get = nullptr;
    Engine::Button* getButton = nullptr;
};

TEST_F(DailyRewardsPanelTest, SevenDaysAtDayThreeShowCollectedOpenAndLockedTiles) {
    BuildCalendar(false);
    std::vector<int> got;
    std::vector<DailyRewardsPanel::RewardData> days(7);
    for (int i = 0; i < 7; ++i) days[size_t(i)].Text = "r" + std::to_string(i);
    panel->Initialize(days, 3, [&](int day) { got.push_back(day); });
    using S = RewardElementState;
    // With current day 3, indices 0 to 2 lie behind it and are collected, 3 is open, and 4 to 6
    // are still locked.
    EXPECT_EQ(States(), (std::vector<S>{S::COLLECTED, S::COLLECTED, S::COLLECTED, S::OPENED, S::LOCKED, S::LOCKED, S::LOCKED}));
    auto* open = panel->Elements()[3];
    EXPECT_FALSE(open->LockObject()->ActiveSelf());
    EXPECT_FALSE(open->CollectedObject()->ActiveSelf());
    EXPECT_TRUE(panel->Elements()[0]->CollectedObject()->ActiveSelf());
    EXPECT_TRUE(panel->Elements()[6]->LockObject()->ActiveSelf());
    EXPECT_EQ(open->Text()->Text(), "r3");
    // A tile press does nothing; Get claims the current day.
    panel->Elements()[5]->Click();
    EXPECT_TRUE(got.empty());
    getButton->onClick.Invoke();
    EXPECT_EQ(got, std::vector<int>{3});
    // The callback above just records the day, so the panel has to be told of the collection; this
    // call turns the tile and hides Get.
    panel->RewardCollected(3);
    EXPECT_EQ(open->State(), S::COLLECTED);
    EXPECT_FALSE(get->ActiveSelf());
    // The fixture's assets have no texts: the day label is the key alone.
    for (int i = 0; i < 3; ++i) runtime->Step(0.02);
    EXPECT_EQ(open->DayText()->Text(), "[Day]");
}

TEST_F(DailyRewardsPanelTest, ViewBuildsTheCurrentPresetAndMarksAClaim) {
    BuildCalendar(true);
    ASSERT_EQ(panel->Elements().size(), 7u);
    EXPECT_EQ(panel->Elements()[0]->Text()->Text(), "1");
    EXPECT_EQ(panel->Elements()[0]->State(), RewardElementState::OPENED);
    getButton->onClick.Invoke();
    // The press asks for an ad first; the claim goes through when the broker pays.
    ASSERT_EQ(broker->requests.size(), 1u);
    broker->Pay();
    EXPECT_EQ(panel->Elements()[0]->State(), RewardElementState::COLLECTED);
    EXPECT_FALSE(get->ActiveSelf());
}

TEST_F(DailyRewardsPanelTest, ViewLocksTheCurrentDayWhenTheRunMayNotClaim) {
    BuildCalendar(true);
    getButton->onClick.Invoke();
    broker->Pay();
    Restart();
    // The clock moves before the build because the claim is judged against the time at start. 20
    // hours after claiming day 0 is too soon, so day 1 is current yet locked and Get stays hidden.
    // BuildCalendar also replaces the panel pointers, which belonged to the dropped runtime.
    At(20);
    BuildCalendar(true);
    EXPECT_EQ(panel->Current(), 1);
    EXPECT_EQ(panel->Elements()[1]->State(), RewardElementState::LOCKED);
    EXPECT_FALSE(get->ActiveSelf());
    EXPECT_EQ(panel->Elements()[0]->State(), RewardElementState::COLLECTED);
}

}  // namespace MetaTest
