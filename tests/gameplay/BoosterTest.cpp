/*
 * Checks the timed army and income boosts from the button press to their end. The button sends a
 * request to the broker, the reward stamps the booster with the clock's time, and for five minutes
 * from that stamp the growth or the income is multiplied by 4. Time passes only when a test sets
 * the clock or steps frames of 0.25 s, so the clock has to be set before the boost is bought.
 */
#include "EconomyFixture.h"

using namespace GameplayTest;
using Game::SaveSystem::Core::SaveManager;

namespace {

class Boosters : public EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        // The hook runs inside BuildEconomy(), so it has to be assigned first; the subscription is
        // then in place early enough to count the stamps of a fresh save.
        afterEconomy = [this] {
            armyBooster->SubscribeDataChanged([this](TQ::Gameplay::SaveLoad::ISaveSubject&) { ++armyStampChanges; });
        };
        BuildEconomy();
        Approve("AA");
        capital = Region("AA-1");
        SetBuildings(*capital, {{"TANK_FACTORY", 1}});
        RegionTroops::Replace(*capital, Troops({{"tank", 0, 1}}));
        Step();  // a first growth tick: from here one every 1.25 s
    }

    // Starts a boost at the clock's time: the button asks, the broker pays.
    void BoostArmy() {
        // Selecting the region opens the factory panel, which supplies the boost callback. The
        // reward is invoked by hand with no frame in between, so the stamp equals the time the
        // test has set.
        Select("AA-1");
        ASSERT_TRUE(factoryPanel->boost);
        size_t before = broker->requests.size();
        factoryPanel->boost();
        ASSERT_EQ(broker->requests.size(), before + 1);
        EXPECT_EQ(broker->requests.back()->PlacementName, "army_boost");
        broker->requests.back()->OnReward.Invoke();
    }

    // Units added by the next growth tick, counted from an emptied entry.
    float NextTickGrowth() {
        // Growth comes every 1.25 s, which is five frames, so the loop meets one tick and stops
        // there. The result is 0 if no tick came.
        Entry(*capital, "tank")->Amount = 0;
        for (int i = 0; i < 5 && Entry(*capital, "tank")->Amount == 0; ++i) Step();
        return Entry(*capital, "tank")->Amount;
    }

    // Frames until the clock passes `until`; the growth multiplier after each of them.
    std::vector<std::pair<Engine::TimePoint, float>> RunUntil(Engine::TimePoint until) {
        std::vector<std::pair<Engine::TimePoint, float>> trace;
        // The comparison includes the end itself, so the trace runs one frame past it. Up to
        // 12:05:00 the last two entries are 12:05:00 and 12:05:00.25, which lets the tests look at
        // both sides of the limit.
        while (clock->UtcNow() <= until) {
            Step();
            trace.emplace_back(clock->UtcNow(), growth->GenerationMultiplier());
        }
        return trace;
    }

    std::shared_ptr<IRegion> capital;
    int armyStampChanges = 0;
};

}  // namespace

TEST_F(Boosters, AFreshSaveStampsFiveMinutesAgoAndTheFirstBoostIsFree) {
    // A boost lasts five minutes, so one stamped 11:54:00 was over at 11:59:00, and the first real
    // boost need not wait.
    EXPECT_EQ(armyBooster->TimeStamp(), At(11, 54, 0));
    EXPECT_EQ(incomeBooster->TimeStamp(), At(11, 54, 0));
    EXPECT_EQ(armyStampChanges, 2);
    // A second later the boost can be bought, and selecting applies nothing.
    EXPECT_TRUE(armyBooster->CanBoost());
    Select("AA-1");
    EXPECT_FLOAT_EQ(growth->GenerationMultiplier(), 1);
    // The booster's own multiplier reads 0 before any boost was applied, but 1 after one has run
    // out, as the end of the next test shows.
    EXPECT_FLOAT_EQ(armyBooster->Multiplier(), 0);
    EXPECT_FALSE(armyBooster->Used());
    EXPECT_TRUE(factoryPanel->boostInteractable);
}

TEST_F(Boosters, ABoostAtNoonAddsFourUnitsATickUntilTheFirstFrameAfterFivePast) {
    clock->Set(At(12, 0, 0));
    BoostArmy();
    EXPECT_EQ(armyBooster->TimeStamp(), At(12, 0, 0));
    EXPECT_FALSE(armyBooster->CanBoost());
    clock->Set(At(12, 0, 0.75));
    Step();  // 12:00:01; the panel is open, so its button follows every frame
    EXPECT_EQ(factoryPanel->boostTime, "00:04:59");
    EXPECT_FALSE(factoryPanel->boostInteractable);
    EXPECT_FLOAT_EQ(NextTickGrowth(), 4);

    auto trace = RunUntil(At(12, 5, 0));
    ASSERT_GE(trace.size(), 2u);
    auto last = trace.end() - 1, before = trace.end() - 2;
    // The limit belongs to the boost: at exactly 12:05:00 the factor is still 4, and the next
    // frame brings it back to 1.
    EXPECT_EQ(before->first, At(12, 5, 0));
    EXPECT_FLOAT_EQ(before->second, 4);
    EXPECT_EQ(last->first, At(12, 5, 0.25));
    EXPECT_FLOAT_EQ(last->second, 1);
    EXPECT_TRUE(factoryPanel->boostInteractable);
    EXPECT_FLOAT_EQ(NextTickGrowth(), 1);
    EXPECT_FLOAT_EQ(armyBooster->Multiplier(), 1);
}

TEST_F(Boosters, ABoostOutlivesARestartButAppliesOnlyFromTheFirstSelection) {
    clock->Set(At(12, 0, 0));
    BoostArmy();
    // The stamp has to be on disk before the restart, as the rebuilt economy reads it from the
    // save.
    Saves().SaveCacheToDisk();
    Restart();
    clock->Set(At(12, 2, 0));
    BuildEconomy();
    capital = Region("AA-1");
    ASSERT_TRUE(capital);
    EXPECT_EQ(armyBooster->TimeStamp(), At(12, 0, 0));
    EXPECT_FALSE(armyBooster->CanBoost());
    // Two seconds pass without a selection: loading the stamp alone does not bring the factor
    // back.
    Step(8);
    EXPECT_FLOAT_EQ(growth->GenerationMultiplier(), 1);
    Select("AA-2");  // any region
    EXPECT_FLOAT_EQ(growth->GenerationMultiplier(), 4);
    auto trace = RunUntil(At(12, 5, 0));
    EXPECT_FLOAT_EQ((trace.end() - 2)->second, 4);
    EXPECT_FLOAT_EQ(trace.back().second, 1);
}

TEST_F(Boosters, TheWindowMovesWithTheClock) {
    clock->Set(At(12, 0, 0));
    BoostArmy();
    clock->Set(At(11, 0, 0));
    Step();
    // The time left is the stamp plus five minutes minus the clock: 12:05:00 - 11:00:00.25, shown
    // in whole seconds as 01:04:59.
    EXPECT_EQ(factoryPanel->boostTime, "01:04:59");  // one frame after 11:00:00
    clock->Set(At(11, 0, 0));
    EXPECT_EQ(armyBooster->TimerText(), "01:05:00");
    // This runs 65 minutes in quarter seconds, about 15,600 frames.
    auto trace = RunUntil(At(12, 5, 0));
    EXPECT_EQ((trace.end() - 2)->first, At(12, 5, 0));
    EXPECT_FLOAT_EQ((trace.end() - 2)->second, 4);
    EXPECT_FLOAT_EQ(trace.back().second, 1);
}

TEST_F(Boosters, TheIncomeBoostMultipliesTheIncomeAndRefreshesTheSelectedRegion) {
    clock->Set(At(12, 0, 0));
    SetBuildings(*Region("AA-2"), {{"FARM", 1}});
    Select("AA-2");
    ASSERT_TRUE(economyPanel->Shown());
    ASSERT_FLOAT_EQ(income->Income().Number(), 15);
    economyPanel->boost();
    ASSERT_EQ(broker->requests.size(), 1u);
    EXPECT_EQ(broker->requests[0]->PlacementName, "boost_income");
    EXPECT_FLOAT_EQ(income->Income().Number(), 15);  // nothing before the reward
    broker->requests[0]->OnReward.Invoke();
    EXPECT_FLOAT_EQ(income->IncomeMultiplier(), 4);
    // The farm's 15 times 4 is 60.
    EXPECT_FLOAT_EQ(income->Income().Number(), 60);
    EXPECT_FLOAT_EQ(incomeBooster->Multiplier(), 4);
    EXPECT_EQ(economyPanel->income, "60<sprite=0>/s");  // the change event reached the income line
    RunUntil(At(12, 5, 0));
    EXPECT_FLOAT_EQ(income->IncomeMultiplier(), 1);
    EXPECT_FLOAT_EQ(income->Income().Number(), 15);
}

TEST_F(Boosters, WithoutABrokerTheButtonDoesNothing) {
    // SetUp() has already built an economy with a broker, so the test starts over with a hook that
    // takes the broker out.
    Restart();
    afterEconomy = [this] { host->RemoveEntityComponet(broker); };
    BuildEconomy();
    Approve("AA");
    Select("AA-1");
    factoryPanel->boost();
    EXPECT_FLOAT_EQ(growth->GenerationMultiplier(), 1);
    // No reward came, so no stamp was written and the boost is still on offer.
    EXPECT_TRUE(armyBooster->CanBoost());
}
