/*
 * Checks how a list of true or false conditions is folded into one answer, with AND binding
 * tighter than OR and each condition asked exactly once. Short strings are parsed into conditions
 * with fixed answers and handed to a manager; the test keeps pointers to the same objects, so it
 * can read their call counters afterwards. Other tests build the manager from JSON by registered
 * type name, including a name that is not registered. A last table covers the integer comparisons.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/LogCapture.h"
#include "engine/core/TypeReflection.h"
#include "framework/Conditions/ConditionManager.h"

using namespace Conditions::Core;

namespace {

// A condition with a fixed answer that counts how often it was asked.
class FixedCondition : public ConditionBase {
public:
    // Lets the condition be created empty when it comes from JSON, with its fields filled in
    // afterwards.
    FixedCondition() = default;
    FixedCondition(bool value, ConditionCalculationOperation op) : value(value) { _operation = op; }
    bool CalculateCondition() override {
        ++calls;
        return value;
    }
    // Only value is registered here; the "_operation" key in the JSON below is handled by the base
    // type named in ENGINE_TYPE.
    static void Reflect(Engine::TypeBuilder<FixedCondition>& t) { t.Field("value", &FixedCondition::value); }

    bool value = false;
    int calls = 0;
};

// "A&" = A joined by AND, "B|" = B joined by OR; upper case is true, lower case false.
std::vector<std::shared_ptr<FixedCondition>> Parse(const std::string& text) {
    std::vector<std::shared_ptr<FixedCondition>> out;
    // Each condition takes two characters, a letter and the operator that joins it to the next
    // one, so "a|B&" gives false with OR, then true with AND.
    for (size_t i = 0; i < text.size(); i += 2) {
        // The cast matters because isupper is undefined for negative char values.
        bool value = std::isupper(static_cast<unsigned char>(text[i]));
        // Anything but '|' means AND, including a missing operator after the last letter.
        auto op = i + 1 < text.size() && text[i + 1] == '|' ? ConditionCalculationOperation::OR
                                                          : ConditionCalculationOperation::AND;
        out.push_back(std::make_shared<FixedCondition>(value, op));
    }
    return out;
}

ConditionManager Make(const std::vector<std::shared_ptr<FixedCondition>>& conditions) {
    // Copies the shared pointers, not the conditions, so the manager raises the same counters that
    // the test reads.
    return ConditionManager({conditions.begin(), conditions.end()});
}

}  // namespace

// The name given here is what "$type" refers to in the JSON tests.
ENGINE_TYPE(FixedCondition, "Tests.FixedCondition", Conditions::Core::ConditionBase);

TEST(ConditionManager, EmptyListIsTrue) {
    ConditionManager m;
    EXPECT_TRUE(m.CalculateConditions());
}

struct Case {
    const char* list;
    bool expected;
};

// Runs one list per Case, so a failing list is reported as a separate test.
class ConditionGrouping : public testing::TestWithParam<Case> {};

TEST_P(ConditionGrouping, AndBindsTighterThanOr) {
    auto conditions = Parse(GetParam().list);
    auto m = Make(conditions);
    EXPECT_EQ(m.CalculateConditions(), GetParam().expected) << GetParam().list;
    // Holds even when the answer is known early: in "A|b&c&" the A alone decides it, yet b and c
    // must still be asked.
    for (auto& c : conditions) EXPECT_EQ(c->calls, 1) << "every condition runs exactly once";
}

// An operator belongs to the letter before it and joins that letter to the next. "A&b|C&D&" splits
// at the '|' into (A and b) = false and (C and D) = true, which gives true.
INSTANTIATE_TEST_SUITE_P(Lists, ConditionGrouping,
                         testing::Values(
                             // one condition: its own value, whatever its operation
                             Case{"A|", true}, Case{"a|", false}, Case{"A&", true},
                             // (A and B) or (C and D)
                             Case{"A&b|C&D&", true}, Case{"A&B|c&d&", true}, Case{"A&b|c&D&", false},
                             Case{"a&B|C&d&", false},
                             // A or (B and C): a strict left-to-right fold would give (a or B) and c = false
                             Case{"a|B&c&", false}, Case{"A|b&c&", true}, Case{"a|B&C&", true},
                             // all AND
                             Case{"A&B&C&", true}, Case{"A&B&c&", false},
                             // the last condition's OR joins nothing
                             Case{"A&b|", false}, Case{"a|b|C|", true}));

TEST(ConditionManager, FalseFirstConditionStillRunsTheRest) {
    // The groups are (a and B and c) = false and (D) = true, so the answer is true only if the
    // manager goes on after the false first condition.
    auto conditions = Parse("a&B&c|D&");
    auto m = Make(conditions);
    EXPECT_TRUE(m.CalculateConditions());
    for (auto& c : conditions) EXPECT_EQ(c->calls, 1);
}

TEST(ConditionManager, ReadsTypedConditionsFromData) {
    // The operation may be given by name ("OR"), by number (0 is AND) or left out. The list reads
    // false or (true and true), so the manager must answer true.
    auto json = Engine::Json::parse(R"({"$type": "Conditions.Core.ConditionManager", "_conditions": [
        {"$type": "Tests.FixedCondition", "value": false, "_operation": "OR"},
        {"$type": "Tests.FixedCondition", "value": true, "_operation": 0},
        {"$type": "Tests.FixedCondition", "value": true}
    ]})");
    auto obj = Engine::Assets::Instantiate(json);
    auto* m = dynamic_cast<ConditionManager*>(obj.get());
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->Conditions().size(), 3u);
    EXPECT_EQ(m->Conditions()[0]->CalculationOperation(), ConditionCalculationOperation::OR);
    EXPECT_EQ(m->Conditions()[1]->CalculationOperation(), ConditionCalculationOperation::AND);
    EXPECT_TRUE(m->CalculateConditions());
}

TEST(ConditionManager, UnknownConditionTypeCountsAsFalse) {
    // Starts capturing before the JSON is instantiated, so an error logged while loading is
    // counted as well.
    Engine::LogCapture log;
    auto json = Engine::Json::parse(R"({"$type": "Conditions.Core.ConditionManager", "_conditions": [
        {"$type": "Tests.NoSuchCondition"}, {"$type": "Tests.FixedCondition", "value": true}
    ]})");
    auto obj = Engine::Assets::Instantiate(json);
    auto* m = dynamic_cast<ConditionManager*>(obj.get());
    ASSERT_NE(m, nullptr);
    // The unknown entry keeps its place in the list. Dropping it would leave only the true
    // condition and turn the answer from false into true.
    EXPECT_EQ(m->Conditions().size(), 2u);
    EXPECT_FALSE(m->CalculateConditions());
    EXPECT_GT(log.Count(Engine::LogLevel::Error), 0);
}

TEST(ConditionBase, CompareTable) {
    using L = LogicOperationType;
    // The rows for DevisibleBy pin the edge cases: with target 0 only the value 0 passes, since a
    // remainder by zero is undefined, and negative targets work. An operation outside the enum
    // compares as false.
    struct Row {
        L op;
        long value, target;
        bool expected;
    } rows[] = {
        {L::Equals, 3, 3, true},       {L::Equals, 3, 4, false},      {L::NotEquals, 3, 4, true},
        {L::NotEquals, 3, 3, false},   {L::More, 4, 3, true},         {L::More, 3, 3, false},
        {L::Less, 2, 3, true},         {L::Less, 3, 3, false},        {L::DevisibleBy, 9, 3, true},
        {L::DevisibleBy, 10, 3, false}, {L::DevisibleBy, 0, 0, true},  {L::DevisibleBy, 5, 0, false},
        {L::DevisibleBy, 7, -1, true}, {L::DevisibleBy, 0, 5, true},  {static_cast<L>(9), 1, 1, false},
    };
    for (const auto& r : rows)
        EXPECT_EQ(ConditionBase::Compare(r.op, r.value, r.target), r.expected)
            << static_cast<int>(r.op) << " " << r.value << " " << r.target;
}
