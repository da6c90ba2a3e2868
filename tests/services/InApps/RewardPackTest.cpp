// Reward packs: the preview's rows and whether the pack can be bought, and what a purchase
// result grants.
#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"
#include "engine/core/LogOutput.h"
#include "services/InApps/PurchaseManager.h"
#include "services/SDK/RewardPackIAP.h"

using TQ::Gameplay::Rewards::Reward;
using TQ::Gameplay::Rewards::RewardPreset;
using TQ::SDK::RewardPackIAP;

namespace {

// Counts its grants; can be taken while `possible`.
class CountingReward : public Reward {
public:
    // The test sets the starting state here; afterwards only Collect changes it.
    CountingReward(std::string text, bool possible) : _text(std::move(text)), possible(possible) {}
    // Counts the grant, then takes on the state set for afterwards. With the default of true the
    // reward can be taken again, so a second grant is not hidden.
    void Collect(SystemHandler*) override { ++collected, possible = possibleAfterCollect; }
    // Fills in the row's text whether or not the reward can be taken: "10" becomes "10 (owned)"
    // once it cannot.
    bool IsPossibleToTake(SystemHandler*, std::string& text) override {
        text = _text + (possible ? "" : " (owned)");
        return possible;
    }
    std::string RewardText() const override { return _text; }
    std::string _text;
    bool possible;
    bool possibleAfterCollect = true;
    int collected = 0;
};

// The preset shares the rewards with the test, which can therefore read their counters after a
// grant.
std::shared_ptr<RewardPreset> Preset(std::vector<std::shared_ptr<CountingReward>> rewards) {
    auto preset = std::make_shared<RewardPreset>();
    std::vector<TQ::Gameplay::Rewards::RewardPtr> list(rewards.begin(), rewards.end());
    preset->SetRewards(list);
    return preset;
}

}  // namespace

// One reward that can be taken is enough to make a pack purchasable; an empty pack is not.
TEST(RewardPackTest, APackCanBeBoughtWhileOneOfItsRewardsCanBeTaken) {
    struct Case {
        std::vector<bool> possible;
        bool purchasable;
    };
    for (const Case& c : {Case{{}, false}, Case{{false, false}, false}, Case{{false, true}, true}, Case{{true}, true}}) {
        std::vector<std::shared_ptr<CountingReward>> rewards;
        for (bool p : c.possible) rewards.push_back(std::make_shared<CountingReward>("r", p));
        // Starts as the opposite of the expected answer, so a call that never sets it fails in
        // every case.
        bool purchasable = !c.purchasable;
        auto rows = RewardPackIAP::GenerateRewards(Preset(rewards).get(), nullptr, purchasable);
        EXPECT_EQ(purchasable, c.purchasable) << c.possible.size();
        ASSERT_EQ(rows.size(), c.possible.size());  // rows shown even when none can be taken
        for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].IsPossibleToTake, c.possible[i]);
    }
}

TEST(RewardPackTest, ASuccessfulResultGrantsItsPackOnceAndAFailureNothing) {
    Engine::LogOutput::SetConsole(false);
    Engine::LogCapture log;
    auto tickets = std::make_shared<CountingReward>("10", true);
    auto coins = std::make_shared<CountingReward>("500", true);
    auto other = std::make_shared<CountingReward>("x", true);
    RewardPackIAP packs;
    // Two packs are set up, so a result must find its own by product id and leave the other alone.
    packs._buttons = {{"tq.skips_pack_1", Preset({tickets, coins})}, {"tq.noads", Preset({other})}};
    packs.Setup(nullptr, nullptr, nullptr);
    // The failure comes first, while the counters are still 0, so a grant made by mistake cannot
    // hide behind the later success.
    Vostrand::InApps::PurchaseManager::e_onPurchaseResult.Invoke("tq.skips_pack_1", false);
    EXPECT_EQ(tickets->collected, 0);
    EXPECT_TRUE(log.Contains("ERROR PURCHASING!"));
    Vostrand::InApps::PurchaseManager::e_onPurchaseResult.Invoke("tq.skips_pack_1", true);
    Vostrand::InApps::PurchaseManager::e_onPurchaseResult.Invoke("tq.unknown", true);
    EXPECT_EQ(tickets->collected, 1);
    EXPECT_EQ(coins->collected, 1);
    // Neither the first pack's result nor the unknown id may reach this reward.
    EXPECT_EQ(other->collected, 0);
    Engine::LogOutput::SetConsole(true);
}

// The result event outlives the packs, so their destruction must end the subscription. Otherwise
// the Invoke below would call into a destroyed object.
TEST(RewardPackTest, ResultsStopReachingAPackThatIsGone) {
    auto tickets = std::make_shared<CountingReward>("10", true);
    {
        RewardPackIAP packs;
        packs._buttons = {{"tq.skips_pack_1", Preset({tickets})}};
        packs.Setup(nullptr, nullptr, nullptr);
    }
    Vostrand::InApps::PurchaseManager::e_onPurchaseResult.Invoke("tq.skips_pack_1", true);
    EXPECT_EQ(tickets->collected, 0);
}
