/*
 * Checks how rewards pay into the wallet and describe themselves in text, on the scene that
 * MetaFixture builds. Rewards are made from JSON by their type name, collected through the
 * systems, and then judged by the wallet's balance and their text. The last test follows the
 * longer path: events on the bus count the fights, and the preset registered for the fifth one
 * pays and appears in the reward list. What the scene should know at its start has to be set in
 * beforeMetaInit, ahead of BuildMeta.
 */
#include <gtest/gtest.h>

#include "MetaFixture.h"
#include "meta/Rewards/DailyRewardsSystem.h"
#include "framework/Economy/Currency/Resource.h"

namespace MetaTest {

class RewardsTest : public MetaFixture {};

TEST_F(RewardsTest, IncomeRewardPaysIncomeTimesMultiplierAndShowsItWithTheSoftGlyph) {
    BuildMeta();
    income->SetIncome(BigNumber(5.0f));
    auto reward = Make<Reward>("TQ.Gameplay.Rewards.IncomeRewardPreset", {{"_multiplicator", 2}});
    // An income of 5 times the multiplier 2 pays 10.
    reward->Collect(systems);
    EXPECT_FLOAT_EQ(Soft(), 10.0f);
    std::string text;
    // The amount depends on the income, which is reached through the systems. IsPossibleToTake
    // gets them and can write the sum; RewardText has none and answers with question marks.
    EXPECT_TRUE(reward->IsPossibleToTake(systems, text));
    EXPECT_EQ(text, "10<sprite=0>");
    EXPECT_EQ(reward->RewardText(), "???");
}

TEST_F(RewardsTest, WalletRewardAddsEveryEntryAndDescribesThemInOrder) {
    BuildMeta();
    auto reward = Make<Reward>("TQ.Gameplay.Rewards.WalletReward",
                               {{"_showGlyphIcon", true},
                                {"_resources", Engine::Json::array({{{"resourceType", 0}, {"value", {{"number", 1.5f}, {"prefixIndex", 1}}}},
                                                                    {{"resourceType", 1}, {"value", {{"number", 20}, {"prefixIndex", 0}}}}})}});
    reward->Collect(systems);
    // The number 1.5 with prefix index 1 means 1500 and is printed as 1.5K.
    EXPECT_EQ(wallet->Get(ResourceType::Soft).Value().GetStartString(), "1.5K");
    EXPECT_FLOAT_EQ(wallet->Get(ResourceType::Hard).Value().Number(), 20.0f);
    // The glyph is taken from the resource if it is loaded, else the test expects 0 for soft and 1
    // for hard.
    const int softGlyph = TQ::Gameplay::Currency::Resource::GetResource(ResourceType::Soft)
                              ? TQ::Gameplay::Currency::Resource::GetResource(ResourceType::Soft)->GlyphIndex() : 0;
    const int hardGlyph = TQ::Gameplay::Currency::Resource::GetResource(ResourceType::Hard)
                              ? TQ::Gameplay::Currency::Resource::GetResource(ResourceType::Hard)->GlyphIndex() : 1;
    // Each entry is followed by a space, the last one too. Without the glyph flag a reward is
    // described by its bare number, as the 7 below.
    EXPECT_EQ(reward->RewardText(),
              "1.5K<sprite=" + std::to_string(softGlyph) + "> 20<sprite=" + std::to_string(hardGlyph) + "> ");
    auto plain = Coins(ResourceType::Soft, 7);
    EXPECT_EQ(plain->RewardText(), "7");
}

TEST_F(RewardsTest, PresetReadsItsTypedRewardsAndDropsOthers) {
    auto preset = Make<RewardPreset>("TQ.Gameplay.Rewards.RewardPreset",
                                     {{"_rewards", Engine::Json::array({{{"$type", "TQ.Gameplay.Rewards.IncomeRewardPreset"}, {"_multiplicator", 3}},
                                                                        {{"$type", "TQ.Gameplay.Rewards.RewardPreset"}}})}});
    // Of the two entries the income reward stays; a preset is not itself a reward, so the second
    // entry is dropped without failing the read.
    ASSERT_EQ(preset->Rewards().size(), 1u);
    auto* incomeReward = dynamic_cast<IncomeRewardPreset*>(preset->Rewards()[0].get());
    ASSERT_NE(incomeReward, nullptr);
    EXPECT_EQ(incomeReward->Multiplicator(), 3);
}

TEST_F(RewardsTest, AfterFightRewardPaysAtTheCutsceneEndOfItsFightOnly) {
    beforeMetaInit = [this] {
        auto preset = std::make_shared<RewardPreset>();
        preset->SetRewards({Coins(ResourceType::Soft, 50)});
        byFight->SetData({{5, preset}});
    };
    BuildMeta();
    // A fight takes two events: the first counts it, the second marks the end of its cutscene,
    // where a reward due for that count is paid.
    auto fight = [this] {
        bus->OnEventTriggered.Invoke("player_fight", nullptr);
        bus->OnEventTriggered.Invoke(RewardByFightSystem::FightEndCode, nullptr);
    };
    // Four fights stay below the registered count of 5, so neither the wallet nor the list may
    // change.
    for (int i = 0; i < 4; ++i) fight();
    EXPECT_FLOAT_EQ(Soft(), 0.0f);
    EXPECT_TRUE(rewardList->Rewards().empty());
    fight();
    EXPECT_FLOAT_EQ(Soft(), 50.0f);
    ASSERT_EQ(rewardList->Rewards().size(), 1u);
    EXPECT_EQ(rewardList->Rewards()[0].Text, "50");
    EXPECT_TRUE(rewardList->Rewards()[0].IsPossibleToTake);
    // Another code at the fifth fight pays nothing more, nor do the later fights.
    bus->OnEventTriggered.Invoke("player_fight_win", nullptr);
    for (int i = 0; i < 3; ++i) fight();
    EXPECT_FLOAT_EQ(Soft(), 50.0f);
}

}  // namespace MetaTest
