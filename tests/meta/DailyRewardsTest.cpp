/*
 * Drives daily reward claims through the ad broker and checks what is paid, saved, announced and
 * scheduled as a reminder. A claim raises an ad request, and its payout credits the wallet and
 * advances the stored day and preset. Later starts combine those saved values with the clock to
 * open the next day, lock it or begin again at day 0. Time therefore has to be set between the
 * restart and the build, which is the order StartAt keeps.
 */
#include <gtest/gtest.h>

#include "MetaFixture.h"
#include "meta/Rewards/DailyRewardsSystem.h"

namespace MetaTest {

class DailyRewardsTest : public MetaFixture {
protected:
    // A new start of the program at `hours` after the fixture's start.
    void StartAt(double hours) {
        Restart();
        At(hours);
        BuildMeta();
    }
    // Makes one full claim, from request to payout. Requests pile up in the broker, so the count
    // is compared with the one before the call. A failed ASSERT here leaves this helper but not
    // the calling test.
    void Claim(int day) {
        const size_t before = broker->requests.size();
        daily->ClaimReward(day);
        ASSERT_EQ(broker->requests.size(), before + 1);
        EXPECT_EQ(broker->requests.back()->PlacementName, "daily_reward");
        broker->Pay();
    }
};

TEST_F(DailyRewardsTest, FirstRunOpensDayZeroAndAPaidClaimStoresItAndSchedulesTheReminder) {
    BuildMeta();
    EXPECT_TRUE(daily->CanCollect());
    EXPECT_EQ(daily->CurrentPreset(), 0);
    EXPECT_EQ(daily->RewardsRecieved(), 0);
    std::vector<int> claimed;
    daily->OnRewardsClaimed += [&](const RewardPresetPtr&, int day) { claimed.push_back(day); };
    daily->ClaimReward(0);
    // Nothing is paid before the ad pays out.
    EXPECT_FLOAT_EQ(Soft(), 0.0f);
    broker->Pay();
    EXPECT_FLOAT_EQ(Soft(), 1.0f);
    EXPECT_EQ(claimed, std::vector<int>{0});
    // The fallback -5 can't be a real index or count, so a key that was not written shows up as a
    // failure. The handler got day 0, the day claimed, while the stored value is the number of
    // days received, now 1.
    EXPECT_EQ(Stored(DailyRewardsSystem::ReceivedKey, -5), 1);
    EXPECT_EQ(Stored(DailyRewardsSystem::PresetKey, -5), 0);
    EXPECT_EQ(Saves().Load<Engine::TimePoint>(DailyRewardsSystem::LastRunKey, Engine::TimePoint{}), Start());
    ASSERT_EQ(notifier.pending.size(), 1u);
    const auto& reminder = notifier.pending[0];
    EXPECT_EQ(reminder.title, "Daily Reward!");
    EXPECT_EQ(reminder.text, "Your daily reward is ready! Take it!");
    EXPECT_EQ(reminder.at, Start() + std::chrono::hours(24));
    EXPECT_EQ(reminder.small, "icon_small");
    EXPECT_EQ(reminder.large, "icon_large");
    EXPECT_EQ(Stored(DailyRewardsSystem::NotificationIdKey, -5), reminder.id);
    // There was no earlier reminder, so a first claim has nothing to cancel.
    EXPECT_TRUE(notifier.cancelled.empty());
    ASSERT_EQ(rewardList->Rewards().size(), 1u);
    EXPECT_EQ(rewardList->Rewards()[0].Text, "1");
}

TEST_F(DailyRewardsTest, NextStartOpensLocksOrRestartsByTheHoursSinceTheClaim) {
    struct Case {
        double hours;
        bool canCollect;
        int day;
    };
    // At 20 hours day 1 is next but locked, and at 30 it opens. At 49 the streak is broken and day
    // 0 opens again. At -3 the clock has gone back behind the claim: the day stays locked and the
    // progress is kept.
    for (const Case c : {Case{20, false, 1}, Case{30, true, 1}, Case{49, true, 0}, Case{-3, false, 1}}) {
        SCOPED_TRACE(c.hours);
        At(0);
        // This build gives access to the saves so they can be wiped; StartAt(0) then begins from
        // an empty state, and no case inherits the claim of the one before.
        BuildMeta();
        Saves().DeleteAll();
        StartAt(0);
        Claim(0);
        StartAt(c.hours);
        EXPECT_EQ(daily->CanCollect(), c.canCollect);
        EXPECT_EQ(daily->RewardsRecieved(), c.day);
        EXPECT_EQ(daily->CurrentPreset(), 0);
    }
}

TEST_F(DailyRewardsTest, ClaimOnTheNextDayReplacesTheReminder) {
    BuildMeta();
    Claim(0);
    // The id is copied now because the second claim replaces the pending entry.
    const int first = notifier.pending.at(0).id;
    StartAt(30);
    Claim(1);
    EXPECT_EQ(notifier.cancelled, std::vector<int>{first});
    ASSERT_EQ(notifier.pending.size(), 1u);
    EXPECT_EQ(Stored(DailyRewardsSystem::NotificationIdKey, -5), notifier.pending[0].id);
    EXPECT_EQ(notifier.pending[0].at, Start() + std::chrono::hours(30 + 24));
    EXPECT_FLOAT_EQ(Soft(), 1.0f + 2.0f);
}

TEST_F(DailyRewardsTest, StreakRunsThroughThePresetsAndBackToTheFirst) {
    BuildMeta();
    std::vector<float> paid;
    for (int claim = 0; claim < 15; ++claim) {
        // A gap of 25 hours is long enough to unlock the next day and short enough to keep the
        // streak. Fifteen claims cover both presets of seven days and one day more.
        if (claim > 0) StartAt(25.0 * claim);
        ASSERT_TRUE(daily->CanCollect()) << claim;
        const float before = Soft();
        Claim(daily->RewardsRecieved());
        // The wallet carries over between starts, so each payment is measured as a difference.
        paid.push_back(Soft() - before);
    }
    // The 8th claim pays the second preset's first day; the 15th the first preset's again.
    EXPECT_FLOAT_EQ(paid[6], 7.0f);
    EXPECT_FLOAT_EQ(paid[7], 101.0f);
    EXPECT_FLOAT_EQ(paid[13], 107.0f);
    EXPECT_FLOAT_EQ(paid[14], 1.0f);
    EXPECT_EQ(daily->CurrentPreset(), 0);
    EXPECT_EQ(daily->RewardsRecieved(), 1);
}

TEST_F(DailyRewardsTest, LastDayOfTheLastPresetIsFollowedByTheFirstPresetAndShowsItsReward) {
    BuildMeta();
    // Preset 1 with 6 days received stands for the last day of the last preset. The values take
    // effect at the next start, when the system reads them.
    Saves().Save<int>(DailyRewardsSystem::PresetKey, 1, Saves().DefaultCacheSettings());
    Saves().Save<int>(DailyRewardsSystem::ReceivedKey, 6, Saves().DefaultCacheSettings());
    StartAt(0);
    RewardPresetPtr announced;
    daily->OnRewardsClaimed += [&](const RewardPresetPtr& preset, int) { announced = preset; };
    Claim(6);
    EXPECT_FLOAT_EQ(Soft(), 107.0f);
    EXPECT_EQ(daily->CurrentPreset(), 0);
    EXPECT_EQ(daily->RewardsRecieved(), 0);
    // By the time the event fires the system has moved on, so it announces preset 0, while the
    // reward list still shows the 107 just paid.
    EXPECT_EQ(announced, presets[0]);
    EXPECT_EQ(rewardList->Rewards().at(0).Text, "107");
}

TEST_F(DailyRewardsTest, StoredIndicesOutsideThePresetsStartOver) {
    BuildMeta();
    Saves().Save<int>(DailyRewardsSystem::PresetKey, 9, Saves().DefaultCacheSettings());
    Saves().Save<int>(DailyRewardsSystem::ReceivedKey, 40, Saves().DefaultCacheSettings());
    StartAt(0);
    // There are two presets of seven days, so 9 and 40 are both out of range and both indices fall
    // back to 0.
    EXPECT_EQ(daily->CurrentPreset(), 0);
    EXPECT_EQ(daily->RewardsRecieved(), 0);
}

TEST_F(DailyRewardsTest, WithoutABrokerClaimingDoesNothing) {
    BuildMeta();
    // With no handler on the request event nobody can pay out, so the claim neither credits the
    // wallet nor writes the received key.
    daily->OnRewardADRequest().Clear();
    daily->ClaimReward(0);
    EXPECT_FLOAT_EQ(Soft(), 0.0f);
    EXPECT_EQ(Stored(DailyRewardsSystem::ReceivedKey, -5), -5);
}

TEST_F(DailyRewardsTest, ARuntimeDroppedRightAfterAClaimKeepsTheRewardAndTheLock) {
    BuildMeta();
    Claim(0);
    // No quit step: the runtime is dropped as a crash leaves it.
    StartAt(1);
    EXPECT_FLOAT_EQ(Soft(), 1.0f);
    // One hour after the claim the next day is still locked, which shows that the claim itself
    // saved its time and count.
    EXPECT_FALSE(daily->CanCollect());
    EXPECT_EQ(daily->RewardsRecieved(), 1);
}

}  // namespace MetaTest
