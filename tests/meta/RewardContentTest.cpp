// The shipped reward presets: two daily streaks of seven days and the after-fight table.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/assets/Assets.h"
#include "meta/Rewards/Reward.h"
#include "meta/Rewards/SkinItemReward.h"

namespace {

using namespace TQ::Gameplay::Rewards;

// Points the asset loader at the directory named by ORB_ASSETS for one test and puts the former
// root back afterwards. The cache is cleared at both switches, so nothing loaded under one root is
// served under the other.
class RewardContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Stored before the check below: gtest still runs TearDown when SetUp fails, and TearDown
        // needs a root to restore.
        _previous = Engine::Assets::Root();
        const char* root = std::getenv("ORB_ASSETS");
        ASSERT_NE(root, nullptr);
        Engine::Assets::SetRoot(root);
        Engine::Assets::ClearCache();
    }
    void TearDown() override {
        Engine::Assets::SetRoot(_previous);
        Engine::Assets::ClearCache();
    }
    std::filesystem::path _previous;
};

TEST_F(RewardContentTest, DailyPresetsHaveSevenDaysOfTypedRewardsWithIcons) {
    for (const char* path : {"Rewards/DailyRewards0", "Rewards/DailyRewards1"}) {
        SCOPED_TRACE(path);
        auto preset = ReadPreset(Engine::Json(path));
        ASSERT_TRUE(preset);
        ASSERT_EQ(preset->Rewards().size(), 7u);
        bool income = false;
        for (const auto& reward : preset->Rewards()) {
            ASSERT_TRUE(reward);
            EXPECT_TRUE(reward->Icon());
            // The flag stays true once an income reward was seen, so its day in the streak doesn't
            // matter.
            income = income || dynamic_cast<IncomeRewardPreset*>(reward.get());
        }
        EXPECT_TRUE(income);
        // The streak ends with a hat.
        auto* hat = dynamic_cast<SkinItemReward*>(preset->Rewards().back().get());
        // back() is day seven, as the size was asserted above; the cast gives null for a reward of
        // another type.
        ASSERT_NE(hat, nullptr);
        EXPECT_EQ(hat->SkinType(), TQ::Gameplay::Services::SkinType::Hat);
        EXPECT_EQ(hat->MaxCount(), 1);
    }
}

TEST_F(RewardContentTest, AfterFightPresetsLoad) {
    for (const char* path : {"Rewards/Fight1", "Rewards/Fight3", "Rewards/Fight5", "Rewards/Fight10"}) {
        SCOPED_TRACE(path);
        auto preset = ReadPreset(Engine::Json(path));
        ASSERT_TRUE(preset);
        EXPECT_FALSE(preset->Rewards().empty());
    }
}

}  // namespace
