/*
 * Tests how a SystemArmyGate turns a request for power into a payment from a region's troops. The
 * gate takes whole units, pays in "ENEMY" strength and carries the difference to its next request
 * as a residual, which is a debt when below zero. Each gate has its own residual, while the troop
 * record belongs to the region and can be shared.
 */
#include "GameplayFixture.h"
#include "gameplay/Controllers/SystemArmyGate.h"
#include "world/Countries/Region.h"

using namespace GameplayTest;

namespace {

class ArmyGate : public ::testing::Test {
protected:
    void SetUp() override {
        _root = Engine::Assets::Root();
        Engine::Assets::SetRoot(FixtureRoot());
        Engine::Assets::ClearCache();
    }
    void TearDown() override {
        Engine::Assets::SetRoot(_root);
        Engine::Assets::ClearCache();
    }
    std::shared_ptr<::Region> RegionWith(std::vector<RegionArmyElementData> troops) {
        auto region = std::make_shared<::Region>("R");
        region->AddMetaData(RegionMetaData::Army, Troops(std::move(troops)), false);
        return region;
    }
    // Needs a region with an army record, since the result of Of is dereferenced.
    static float Units(const IRegion& r) {
        return SystemArmyGate::GetArmies(*RegionTroops::Of(r));
    }
    std::filesystem::path _root;
    // The fixture's army table: "inf" worth 3 a unit, "ENEMY" 1.
    const UnitLoader units;
};

// Each request in turn: asked power, expected payment (-1: nothing), units left, residual after.
struct Step {
    float asked;
    float paid;
    float unitsLeft;
    float residual;
};
struct GateCase {
    const char* name;
    std::vector<RegionArmyElementData> troops;
    std::vector<Step> steps;
};

}  // namespace

TEST_F(ArmyGate, PaysOutOfWholeUnitsAndKeepsTheSurplus) {
    // For units worth 3, asking 10 takes 4 units, 12 power, and leaves 2 over. The next 10 needs 8
    // more, so 3 units give 9 and 1 stays. With a single unit the gate pays 3 and owes 7.
    const std::vector<GateCase> cases = {
        {"units worth 3, asked 10 twice", {{"inf", 10, 1}}, {{10, 10, 6, 2}, {10, 10, 3, 1}}},
        {"troops run short, then stay empty", {{"inf", 1, 1}}, {{10, 3, 0, -7}, {10, -1, 0, -7}}},
        {"plain strength converted whole", {{"ENEMY", 40, 1}}, {{40, 40, 0, 0}}},
        {"first element with units pays first", {{"inf", 0, 1}, {"ENEMY", 5, 1}}, {{3, 3, 2, 0}}},
        // A fraction of a unit is taken whole and goes below zero; the debt it leaves must
        // never turn into a negative payment.
        {"fraction of a unit leaves a debt", {{"inf", 0.5f, 1}}, {{10, 3, -0.5f, -7}, {10, -1, -0.5f, -7}, {10, -1, -0.5f, -7}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto region = RegionWith(c.troops);
        // One gate serves all steps of a case, so the residual carries over; each case begins with
        // a new region and gate.
        SystemArmyGate gate(region, units);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE(i);
            const Step& s = c.steps[i];
            RegionArmyData* paid = gate.GetArmy(s.asked);
            if (s.paid < 0) {
                EXPECT_EQ(paid, nullptr);
            } else {
                ASSERT_NE(paid, nullptr);
                // Whatever the troops were, the payment is one "ENEMY" element at level 1 whose
                // amount equals the power paid.
                ASSERT_EQ(paid->Data.size(), 1u);
                EXPECT_EQ(paid->Data[0].ArmyKey, "ENEMY");
                EXPECT_EQ(paid->Data[0].Level, 1);
                EXPECT_FLOAT_EQ(paid->Data[0].Amount, s.paid);
            }
            EXPECT_FLOAT_EQ(Units(*region), s.unitsLeft);
            EXPECT_FLOAT_EQ(gate.ResidualPower(), s.residual);
        }
    }
}

TEST_F(ArmyGate, ReturningTroopsFirstPayTheDebt) {
    auto region = RegionWith({{"inf", 1, 1}});
    SystemArmyGate gate(region, units);
    ASSERT_NE(gate.GetArmy(10), nullptr);  // pays 3, owes 7
    auto troops = RegionTroops::Of(*region);
    // Refills the record the gate already holds, so the debt is still open at the next request.
    troops->Data[0].Amount = 10;
    auto* paid = gate.GetArmy(10);
    ASSERT_NE(paid, nullptr);
    EXPECT_FLOAT_EQ(paid->Data[0].Amount, 10);
    EXPECT_FLOAT_EQ(troops->Data[0].Amount, 4);  // 17 power gathered: six units
    // Six units give 18: 7 settle the debt, 10 are paid and 1 stays.
    EXPECT_FLOAT_EQ(gate.ResidualPower(), 1);
}

TEST_F(ArmyGate, ResidualCoversARequestWithoutTakingUnits) {
    auto region = RegionWith({{"inf", 10, 1}});
    SystemArmyGate gate(region, units);
    gate.GetArmy(2);   // one unit taken, residual 1
    gate.GetArmy(0.5f);  // paid from the residual
    EXPECT_FLOAT_EQ(Units(*region), 9);
    EXPECT_FLOAT_EQ(gate.ResidualPower(), 0.5f);
}

TEST_F(ArmyGate, TwoGatesDrawFromOneRecordWithTheirOwnResiduals) {
    auto region = RegionWith({{"inf", 10, 1}});
    SystemArmyGate a(region, units), b(region, units);
    a.GetArmy(10);
    b.GetArmy(10);
    // Each gate takes 4 units. With a shared residual the second would take 3, leaving 3 instead
    // of 2.
    EXPECT_FLOAT_EQ(Units(*region), 2);
    EXPECT_FLOAT_EQ(a.ResidualPower(), 2);
    EXPECT_FLOAT_EQ(b.ResidualPower(), 2);
}

TEST_F(ArmyGate, KeepsTheRecordItBoundAndPaysNothingWithoutOne) {
    auto empty = std::make_shared<::Region>("E");
    SystemArmyGate none(empty, units);
    EXPECT_EQ(none.GetArmy(10), nullptr);

    // Four units give 12, so 10 are paid and 2 are left over. That rest alone does not make a
    // payment at the next request.
    auto region = RegionWith({{"inf", 4, 1}});
    SystemArmyGate gate(region, units);
    gate.GetArmy(10);  // binds the record and empties it
    region->AddMetaData(RegionMetaData::Army, Troops({{"inf", 10, 1}}), false);
    EXPECT_EQ(gate.GetArmy(10), nullptr);  // the old record is empty
}

TEST_F(ArmyGate, AKeyMissingFromTheArmyTableIsAnError) {
    auto region = RegionWith({{"tank", 3, 1}});
    // Building the gate does not throw; the missing key shows when a request has to price the
    // units.
    SystemArmyGate gate(region, units);
    EXPECT_THROW(gate.GetArmy(10), std::out_of_range);
}
