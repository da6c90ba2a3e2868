// The show conditions as data: counters of the running scene and the preferences against
// authored targets, and the wallet test with its inversion.
#include <gtest/gtest.h>

#include "engine/core/TypeRegistry.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Runtime.h"
#include "framework/Conditions/ConditionBase.h"
#include "framework/Economy/Currency/Wallet.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "gameplay/Controllers/GlobalEventStatistics.h"

using Conditions::Core::ConditionBase;
using TQ::Gameplay::Currency::ResourceType;
using TQ::Gameplay::Currency::Wallet;

namespace {

// A running scene whose entity host holds fresh event counts.
struct Scene {
    // The statistics component joins the host before Initialize. The host keeps the shared
    // pointer, and the raw one in statistics is only a view for the tests.
    Scene() {
        auto* object = runtime.CreateObject("Systems");
        systems = object->AddComponent<SystemHandler>();
        host = object->AddComponent<EntitySystem>();
        auto stats = std::make_shared<TQ::Gameplay::GlobalEventStatistics>();
        statistics = stats.get();
        host->AddEntityComponent(stats);
        systems->AddSystem(object);
        host->Initialize(*systems);
    }
    // With times at 0 nothing is raised, and the code's count stays at its initial zero.
    void Raise(const std::string& code, int times) {
        for (int i = 0; i < times; ++i) statistics->EventTriggered(code, {});
    }

    // Owns the objects the pointers below refer to, so they end with the Scene.
    Engine::Runtime runtime;
    SystemHandler* systems = nullptr;
    EntitySystem* host = nullptr;
    TQ::Gameplay::GlobalEventStatistics* statistics = nullptr;
};

class OfferConditions : public ::testing::Test {
protected:
    // Preferences outlive a Scene. The table test leaves 4 under one key and 2 under the other,
    // which would spoil the test that relies on counters starting at zero.
    void TearDown() override {
        Engine::Prefs::DeleteKey("inters");
        Engine::Prefs::DeleteKey("rewardADS");
    }
    // Builds the condition from its registered name, as authored data would. A type that cannot be
    // created fails the expectation and then yields false instead of being dereferenced, so even a
    // case that expects false is reported.
    static bool Evaluate(const char* type, const Engine::Json& fields) {
        auto condition = Engine::TypeRegistry::Instance().CreateAs<ConditionBase>(type, fields);
        EXPECT_NE(condition, nullptr) << type;
        return condition && condition->CalculateCondition();
    }
};

struct CounterCase {
    const char* type;
    const char* code;  // statistics code, or a preference key with pref set
    // Chooses the source of the counter: true writes it to the preferences, false raises that many
    // events in the scene's statistics.
    bool pref;
    // The target's field name differs between the conditions, and the rewards condition reads the
    // same name as the interstitials one.
    const char* targetField;
    const char* operation;
    int target;
    int counter;
    bool expected;
};

// The rows sit on the borders of each comparison. For a divisor of 3, counts 0, 3 and 6 pass and 4
// leaves a remainder. A divisor of 0 accepts only the count 0 of the two tried, so it must not end
// in a division by zero. More and Less are strict: 1 is not more than 1, and 2 is not less than 2.
TEST_F(OfferConditions, EachCounterConditionComparesItsCounterWithItsTarget) {
    const std::vector<CounterCase> cases = {
        {"TQ.Offers.PlayerFightsCountCondition", "player_fight", false, "_targetFightsCount", "DevisibleBy", 3, 0, true},
        {"TQ.Offers.PlayerFightsCountCondition", "player_fight", false, "_targetFightsCount", "DevisibleBy", 3, 3, true},
        {"TQ.Offers.PlayerFightsCountCondition", "player_fight", false, "_targetFightsCount", "DevisibleBy", 3, 4, false},
        {"TQ.Offers.PlayerFightsCountCondition", "player_fight", false, "_targetFightsCount", "DevisibleBy", 3, 6, true},
        {"TQ.Offers.PlayerFightsCountCondition", "player_fight", false, "_targetFightsCount", "DevisibleBy", 0, 0, true},
        {"TQ.Offers.PlayerFightsCountCondition", "player_fight", false, "_targetFightsCount", "DevisibleBy", 0, 5, false},
        {"TQ.Offers.ConqueredCountriesCountCondition", "country_destroyed", false, "_targetCountriesToConquereCount", "More", 1, 2, true},
        {"TQ.Offers.ConqueredCountriesCountCondition", "country_destroyed", false, "_targetCountriesToConquereCount", "More", 1, 1, false},
        {"TQ.Offers.InterstitialsShowCountCondition", "inters", true, "_targetInterstitialsShowCount", "Equals", 4, 4, true},
        {"TQ.Offers.InterstitialsShowCountCondition", "inters", true, "_targetInterstitialsShowCount", "NotEquals", 4, 4, false},
        {"TQ.Offers.RewardsShowCondition", "rewardADS", true, "_targetInterstitialsShowCount", "Less", 2, 1, true},
        {"TQ.Offers.RewardsShowCondition", "rewardADS", true, "_targetInterstitialsShowCount", "Less", 2, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.operation + " " + std::to_string(c.target) + " at " + std::to_string(c.counter));
        // A new scene for each row restarts the event counts. Without it, the row that raises 3
        // events would pass them on to the row that wants exactly 4.
        Scene scene;
        if (c.pref) {
            Engine::Prefs::SetInt(c.code, c.counter);
        } else {
            scene.Raise(c.code, c.counter);
            // Checks the counter before the condition, so a failure below points to the comparison
            // and not to the counting.
            ASSERT_EQ(scene.statistics->Count(c.code), c.counter);
        }
        EXPECT_EQ(Evaluate(c.type, {{"_operationType", c.operation}, {c.targetField, c.target}}), c.expected);
    }
}

// With the target left out, a counter of 0 equals the default of the two preference conditions.
// The conquest condition compares with 1 instead, so it fails at 0 and holds after one event. The
// rewards condition gets no operation either, and its default accepts 0 against 0.
TEST_F(OfferConditions, CountersDefaultToZeroAndTheConquestTargetToOne) {
    Scene scene;
    EXPECT_TRUE(Evaluate("TQ.Offers.InterstitialsShowCountCondition", {{"_operationType", "Equals"}}));
    EXPECT_TRUE(Evaluate("TQ.Offers.RewardsShowCondition", Engine::Json::object()));
    EXPECT_FALSE(Evaluate("TQ.Offers.ConqueredCountriesCountCondition", {{"_operationType", "Equals"}}));
    scene.Raise("country_destroyed", 1);
    EXPECT_TRUE(Evaluate("TQ.Offers.ConqueredCountriesCountCondition", {{"_operationType", "Equals"}}));
}

TEST_F(OfferConditions, EnoughCurrenciesAsksTheWalletAndInvertFlipsIt) {
    Scene scene;
    Wallet::Instance()->Add(ResourceType::Soft, 5.0f);
    struct Case {
        int amount;
        bool invert;
        bool expected;
    };
    // The wallet holds 5. An amount of 10 is out of reach, so the plain test is false and the
    // inverted one true. An amount of 5 is just covered, which shows that the border counts as
    // enough.
    for (const Case& c : std::vector<Case>{{10, true, true}, {10, false, false}, {5, false, true}, {5, true, false}}) {
        EXPECT_EQ(Evaluate("TQ.Offers.EnoughCurrencies",
                           {{"_targetCurrencyType", 0}, {"_targetCurrencyAmount", c.amount}, {"_invert", c.invert}}),
                  c.expected)
            << c.amount << " invert " << c.invert;
    }
    // The 5 went to the soft currency, so even 1 of another currency is missing. Leaving out
    // _invert gives the plain test.
    EXPECT_FALSE(Evaluate("TQ.Offers.EnoughCurrencies", {{"_targetCurrencyType", 1}, {"_targetCurrencyAmount", 1}}));
}

}  // namespace
