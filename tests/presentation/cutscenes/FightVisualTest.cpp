// One side of the fight: which figures show, which die, when, and the white flag.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/assets/Assets.h"
#include "engine/core/Clock.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Template.h"
#include "presentation/Cutscenes/FightCutscene.h"
#include "presentation/Cutscenes/FightVisual.h"

namespace {

// Drives one FightVisual, built from its template, through quarter-second frames and checks which
// figures are shown, which get the "Destroy" trigger and when the finish action runs. A test shows
// figures with SetActiveArmy, may name losses with SetArmyData, then calls Animate and lets
// RunUntil step the runtime. RunUntil notes deaths in deathFrames, which Deaths and the timing
// checks read, while elapsed carries the time from one call to the next. SetUp swaps the global
// asset root and clock, so TearDown has to undo both. The last test uses none of this and checks
// WeakenedArmy alone.
class FightVisualTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved before the root is replaced, since TearDown puts it back for later tests in the
        // same process.
        previousRoot = Engine::Assets::Root();
        Engine::Assets::SetRoot(std::getenv("ORB_ASSETS") ? std::getenv("ORB_ASSETS") : "assets");
        // A fixed instant, so a death order seeded from the clock repeats from run to run.
        clock = std::make_shared<Engine::ManualClock>(Engine::TimePoint{std::chrono::seconds(1'800'000'000)});
        Engine::Clock::Set(clock);
        runtime = std::make_unique<Engine::Runtime>();
        auto source = Engine::Template::Load("Gameplay/Cutscenes/FightVisual");
        // A fatal failure here ends SetUp and skips the test body, so no test runs with a null
        // visual; TearDown still runs.
        ASSERT_NE(source, nullptr);
        visual = runtime->Instantiate(*source)->GetComponent<FightVisual>();
        ASSERT_NE(visual, nullptr);
    }
    void TearDown() override {
        // The runtime goes first, so its objects are destroyed while the test's clock and asset
        // root are still in place.
        runtime.reset();
        Engine::Clock::Set(nullptr);
        Engine::Assets::SetRoot(previousRoot);
    }

    // Throws on an unknown key, so a misspelt one fails the test instead of passing as an army
    // with no figures.
    const FightVisual::ArmyData& Entry(const std::string& key) const {
        for (const auto& a : visual->Armies())
            if (a.Army == key) return a;
        throw std::runtime_error("no entry " + key);
    }
    int Shown(const std::string& key) const {
        int n = 0;
        for (const auto& f : Entry(key).ArmyObjects) n += f.Get()->ActiveSelf() ? 1 : 0;
        return n;
    }
    // Names of the figures told to die so far, in order.
    std::vector<std::string> Deaths() const {
        std::vector<std::string> out;
        for (const auto& [figure, frame] : deathFrames) out.push_back(figure);
        return out;
    }
    // Runs 0.25-second frames until the time, noting each figure's first "Destroy".
    void RunUntil(float seconds) {
        // The small slack keeps rounding from adding a frame: from 0, a target of 8 runs 32
        // frames. A time already reached runs none.
        while (elapsed + 1e-4f < seconds) {
            runtime->Step(0.25);
            elapsed += 0.25f;
            for (const auto& a : visual->Armies())
                for (const auto& f : a.ArmyObjects) {
                    auto* animator = f.Get()->GetComponent<Engine::Animator>();
                    if (!animator || !animator->IsTriggerSet("Destroy")) continue;
                    bool seen = false;
                    // Compared by name, so a trigger that stays set over several frames is noted
                    // once, at its first frame. Deaths first seen in the same frame are listed in
                    // army and figure order.
                    for (const auto& d : deathFrames) seen |= d.first == f.Get()->Name();
                    if (!seen) deathFrames.emplace_back(f.Get()->Name(), elapsed);
                }
        }
    }

    std::filesystem::path previousRoot;
    std::shared_ptr<Engine::ManualClock> clock;
    std::unique_ptr<Engine::Runtime> runtime;
    FightVisual* visual = nullptr;
    float elapsed = 0.0f;
    std::vector<std::pair<std::string, float>> deathFrames;
};

TEST_F(FightVisualTest, TheTemplateHasEveryArmyKeyAndNothingShowsAtFirst) {
    for (const char* key : {"INFANTRY", "TANK", "AIRCRAFT", "ENEMY"}) {
        EXPECT_FALSE(Entry(key).ArmyObjects.empty()) << key;
        EXPECT_EQ(Shown(key), 0) << key;
    }
    ASSERT_NE(visual->BallPlace(), nullptr);
    ASSERT_NE(visual->WhiteFlag(), nullptr);
    EXPECT_FALSE(visual->WhiteFlag()->ActiveSelf());
}

TEST_F(FightVisualTest, SetActiveArmyShowsTheFirstFiguresAndNeverMoreThanThereAre) {
    const int figures = static_cast<int>(Entry("TANK").ArmyObjects.size());
    visual->SetActiveArmy("TANK", 2);
    EXPECT_EQ(Shown("TANK"), 2);
    EXPECT_TRUE(Entry("TANK").ArmyObjects[1].Get()->ActiveSelf());
    visual->SetActiveArmy("TANK", 1);  // the others keep their state
    EXPECT_EQ(Shown("TANK"), 2);
    // Asking for more than the template holds shows them all; the surplus of 7 is dropped.
    visual->SetActiveArmy("TANK", figures + 7);
    EXPECT_EQ(Shown("TANK"), figures);
    EXPECT_EQ(Shown("INFANTRY"), 0);
    visual->SetActiveArmy("NAVY", 3);  // no entry: nothing changes
    EXPECT_EQ(Shown("INFANTRY") + Shown("AIRCRAFT") + Shown("ENEMY"), 0);
}

TEST_F(FightVisualTest, FourUnitsOverSixSecondsDieOnAnEvenBeatThenCallBack) {
    visual->SetActiveArmy("INFANTRY", 4);
    float calledAt = -1.0f;
    // The action runs inside the frame that ends at elapsed + 0.25.
    visual->Animate(6.0f, false, [&] { calledAt = elapsed + 0.25f; });
    RunUntil(8.0f);
    ASSERT_EQ(deathFrames.size(), 4u);
    // Six seconds over four figures gives a beat of 1.5; the first death comes after half a beat,
    // 0.75, and the rest follow at 1.5 each.
    const float expected[] = {0.75f, 2.25f, 3.75f, 5.25f};
    for (size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(deathFrames[i].second, expected[i]) << i;
    // One full beat after the last death: 5.25 + 1.5.
    EXPECT_FLOAT_EQ(calledAt, 6.75f);
    EXPECT_FALSE(visual->WhiteFlag()->ActiveSelf());
}

TEST_F(FightVisualTest, ALosingSideLosesEveryShownFigureInAClockSeededOrder) {
    visual->SetActiveArmy("ENEMY", 3);
    visual->Animate(3.0f, false, nullptr);
    RunUntil(4.0f);
    auto first = Deaths();
    // Sorted because this check is about who dies; the order depends on the seed and is compared
    // below.
    std::sort(first.begin(), first.end());
    EXPECT_EQ(first, (std::vector<std::string>{"Enemy1", "Enemy2", "Enemy3"}));

    // The same clock gives the same order on a fresh side.
    auto order = Deaths();
    auto again = Engine::Template::Load("Gameplay/Cutscenes/FightVisual");
    visual = runtime->Instantiate(*again)->GetComponent<FightVisual>();
    // Figures of the second side bear the same names, so old entries would make RunUntil take the
    // new deaths as already seen.
    deathFrames.clear();
    visual->SetActiveArmy("ENEMY", 3);
    visual->Animate(3.0f, false, nullptr);
    RunUntil(elapsed + 4.0f);
    EXPECT_EQ(Deaths(), order);
}

TEST_F(FightVisualTest, AWinningSideLosesItsFirstFiguresPerOpponentKey) {
    visual->SetActiveArmy("INFANTRY", 5);
    visual->SetActiveArmy("TANK", 3);
    visual->SetArmyData({{"TANK", 2}, {"INFANTRY", 1}, {"AIRCRAFT", 4}});
    bool called = false;
    visual->Animate(3.0f, true, [&] { called = true; });
    RunUntil(5.0f);
    // AIRCRAFT figures are hidden but still named by the data: they die too, after the rest.
    const int aircraft = std::min(4, static_cast<int>(Entry("AIRCRAFT").ArmyObjects.size()));
    // Deaths follow the order of the SetArmyData list, not of the SetActiveArmy calls, which put
    // INFANTRY first. The counts come from the list too: two of the three tanks die.
    std::vector<std::string> expected{"Tank1", "Tank2", "Infantry1"};
    for (int i = 0; i < aircraft; ++i) expected.push_back("Aircraft" + std::to_string(i + 1));
    EXPECT_EQ(Deaths(), expected);
    EXPECT_TRUE(called);
}

TEST_F(FightVisualTest, ASideWithNoFigureRaisesItsWhiteFlagAndCallsBackAtOnce) {
    int calls = 0;
    visual->Animate(6.0f, true, [&] { ++calls; });
    // Checked before any frame has run: the action is called inside Animate itself. The later
    // check shows that frames do not call it again.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(visual->WhiteFlag()->ActiveSelf());
    RunUntil(8.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(deathFrames.empty());
}

TEST_F(FightVisualTest, AWinnerWhoseOpponentNamesNoFigureNeverCallsBack) {
    visual->SetActiveArmy("TANK", 2);
    visual->SetArmyData({{"TANK", 0}});
    bool called = false;
    visual->Animate(2.0f, true, [&] { called = true; });
    RunUntil(6.0f);
    EXPECT_FALSE(called);
    EXPECT_TRUE(deathFrames.empty());
    EXPECT_FALSE(visual->WhiteFlag()->ActiveSelf());
}

TEST(FightCutsceneArmy, TheLoserSeesFortyFivePercentCutTowardZero) {
    using TQ::Gameplay::Cutscenes::FightCutscene;
    // 10 gives 4.5 and so 4, 3 gives 1.35 and so 1, and 2 gives 0.9 and so 0: a small army can
    // vanish entirely.
    EXPECT_EQ(FightCutscene::WeakenedArmy({{"INFANTRY", 10}, {"TANK", 3}, {"AIRCRAFT", 2}, {"ENEMY", 0}}),
              (FightCutscene::ArmyAmounts{{"INFANTRY", 4}, {"TANK", 1}, {"AIRCRAFT", 0}, {"ENEMY", 0}}));
}

}  // namespace
