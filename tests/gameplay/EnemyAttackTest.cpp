// Enemy attacks on the test planet. The player is CC (capital CC-1) and, where a second
// region is needed, B = BB-3 handed over from BB; the attacker is AA-2, the only computer
// region with troops. Frames of 0.25 s; the battle engine pays every second (0.1 of the
// power) and the enemy-attack controller reads the numbers after it in the same frame.
#include "ActionsFixture.h"
#include "engine/input/Input.h"
#include "framework/Dev/DevTools.h"

using namespace GameplayTest;

namespace {

std::string Describe(const std::shared_ptr<RegionArmyData>& troops) {
    if (!troops) return "none";
    std::string out;
    for (const auto& e : troops->Data) out += fmt::format("({}, {}, {})", e.ArmyKey, e.Amount, e.Level);
    return out.empty() ? "empty" : out;
}

class EnemyAttack : public ActionsFixture {
protected:
    void SetUp() override {
        ActionsFixture::SetUp();
        InstallTables();
        // Heard before the enemy-attack controller acts on a route's end.
        extraSetUp = [this] {
            battles->OnFunnelBattleEnd += [this](auto&, auto& e, bool) { powerAtEnd.push_back(planet->Units().GetArmyPower(*e)); };
        };
        BuildActions();
        Approve("CC");
        battles->GameStateChanged("Idle");
        start = Region("AA-2");
        RegionTroops::Replace(*start, Troops({{"ENEMY", 300, 0}}));
        ai->SubscribeOnRegionLost([this](auto& s, auto& e, auto& a, auto& d) {
            lost.push_back(s->Key() + " " + e->Key() + " " + a->Key() + " " + d->Key());
        });
        ai->SubscribeOnBattlesChanged([this](const AIBattleHandler::BattleList& list) { changes.push_back(list.size()); });
    }

    // Hands BB-3 to the player as a level-2 tank factory region holding `troops`.
    std::shared_ptr<IRegion> GiveFactory(std::vector<RegionArmyElementData> troops) {
        auto b = Region("BB-3");
        countryHandler->SwitchRegion(Country("BB"), b, Country("CC"), true);
        b->AddBuildingType("TANK_FACTORY");
        b->Buildings().back()->SetLevel(2);
        RegionTypes::SetFactory(*b);
        if (!troops.empty()) RegionTroops::Replace(*b, Troops(std::move(troops)));
        return b;
    }

    void Attack() {
        ai->StartNextAttack();
        Frames(1);
    }

    std::shared_ptr<IRegion> start;
    std::vector<std::string> lost;
    std::vector<size_t> changes;
    std::vector<float> powerAtEnd;
};

}  // namespace

TEST_F(EnemyAttack, NeedsTwoPlayerRegionsAndTargetsTheOneThatIsNotTheCapital) {
    Attack();
    EXPECT_TRUE(funnels->Funnels().empty());
    EXPECT_TRUE(ai->Battles().empty());
    EXPECT_EQ(aggressionPanel->shows, 0);

    auto b = GiveFactory({{"tank", 20, 2}});
    Attack();
    ASSERT_EQ(ai->Battles().size(), 1u);
    const auto& battle = *ai->Battles().front();
    EXPECT_EQ(battle.StartRegion, start);
    EXPECT_EQ(battle.EndRegion, b);
    EXPECT_EQ(battle.AttackerCountry, Country("AA"));
    EXPECT_EQ(battle.DefenderCountry, Country("CC"));
    EXPECT_FLOAT_EQ(battle.AttackerBasePower, 300);
    ASSERT_EQ(funnels->Funnels().size(), 1u);
    EXPECT_EQ(funnels->Funnels()[0]->StartRegion(), start);
    EXPECT_EQ(funnels->Funnels()[0]->EndRegion(), b);
    EXPECT_EQ(aggressionPanel->shows, 1);
    EXPECT_EQ(changes, std::vector<size_t>{1});
}

TEST_F(EnemyAttack, TheTimerRestartsWithinItsRangeAfterEveryExpiryAndStandsStillOutsideItsState) {
    auto check = [&](const char* when) {
        EXPECT_GE(ai->AITimer(), 120.0f) << when;
        EXPECT_LE(ai->AITimer(), 180.0f) << when;
    };
    check("at start");
    for (int i = 0; i < 5; ++i) {
        Attack();  // one player region: no attack
        check("after an expiry without an attack");
    }
    GiveFactory({{"tank", 20, 2}});
    Attack();
    ASSERT_EQ(ai->Battles().size(), 1u);
    check("after an attack");

    float before = ai->AITimer();
    Frames(4);
    EXPECT_FLOAT_EQ(ai->AITimer(), before - 1.0f);
    ai->GameStateChanged("Menu");
    Frames(40);
    EXPECT_FLOAT_EQ(ai->AITimer(), before - 1.0f);
    ai->StartNextAttack();
    Frames(1);
    EXPECT_FLOAT_EQ(ai->AITimer(), 0.0f);  // nothing counts outside the state, an expiry neither
}

TEST_F(EnemyAttack, AFactoryTargetFightsAsAPlainStrengthIsCalledOffAndRebuilt) {
    auto b = GiveFactory({{"tank", 20, 2}});
    ASSERT_FLOAT_EQ(planet->Units().GetArmyPower(*b), 120);
    Attack();
    EXPECT_EQ(Describe(RegionTroops::Of(*b)), "(ENEMY, 120, 1)");
    // What the save writes stays the troops from before the attack.
    EXPECT_EQ(Describe(RegionTroops::Saved(*b)), "(tank, 20, 2)");

    std::vector<std::string> trace;
    for (int frame = 2; frame <= 16 && !ai->Battles().empty(); ++frame) {
        float s = RegionTroops::Of(*start)->Data[0].Amount;
        Frames(1);
        if (RegionTroops::Of(*start)->Data[0].Amount != s)
            trace.push_back(fmt::format("{:.2f}s S {} B {}", (frame - 1) * 0.25, RegionTroops::Of(*start)->Data[0].Amount,
                                        planet->Units().GetArmyPower(*b)));
    }
    // 264 is below 90 % of 300: the third payment calls the attack off, at 84; B is rebuilt
    // within the same frame.
    EXPECT_EQ(trace, (std::vector<std::string>{"1.25s S 288 B 108", "2.50s S 276 B 96", "3.75s S 264 B 72"}));
    EXPECT_EQ(powerAtEnd, std::vector<float>{84});
    EXPECT_TRUE(ai->Battles().empty());
    EXPECT_TRUE(funnels->Funnels().empty());
    EXPECT_FALSE(battles->InBattle(b));
    // Every factory at its cap at level 1, one unit less per pass down to at most 0.9 x 84.
    EXPECT_EQ(Describe(RegionTroops::Of(*b)), "(tank, 18, 1)");
    EXPECT_EQ(RegionTroops::Of(*b), RegionTroops::Saved(*b));
    EXPECT_FLOAT_EQ(planet->Units().GetArmyPower(*b), 72);
    EXPECT_EQ(Country("CC")->GetRegion("BB-3"), b);
    EXPECT_TRUE(lost.empty());
    EXPECT_EQ(changes, (std::vector<size_t>{1, 0, 0}));
}

TEST_F(EnemyAttack, CallingOffTakesThePlayersReinforcementsAlongAndStillRebuilds) {
    auto b = GiveFactory({{"tank", 20, 2}});
    auto capital = Region("CC-1");
    RegionTroops::Replace(*capital, Troops({{"tank", 10, 1}}));
    Attack();
    funnels->AddFunell(capital, b);
    ASSERT_EQ(funnels->Funnels().size(), 2u);
    Frames(40);
    ASSERT_TRUE(ai->Battles().empty());
    EXPECT_TRUE(funnels->Funnels().empty());
    auto troops = RegionTroops::Of(*b);
    ASSERT_TRUE(troops);
    ASSERT_EQ(troops->Data.size(), 1u);
    EXPECT_EQ(troops->Data[0].ArmyKey, "tank");
    EXPECT_EQ(troops->Data[0].Level, 1);
    EXPECT_EQ(troops, RegionTroops::Saved(*b));
}

TEST_F(EnemyAttack, ATrooplessEconomicTargetDefendsWithAQuarterOfTheAttackersEntries) {
    RegionTroops::Replace(*start, Troops({{"tank", 40, 2}, {"ENEMY", 8, 0}}));
    auto b = Region("BB-3");
    countryHandler->SwitchRegion(Country("BB"), b, Country("CC"), true);
    RegionTypes::SetEconomic(*b);
    Attack();
    ASSERT_EQ(ai->Battles().size(), 1u);
    EXPECT_EQ(Describe(RegionTroops::Of(*b)), "(tank, 10, 2)(ENEMY, 2, 0)");
    EXPECT_EQ(RegionTroops::Saved(*b), nullptr);  // nothing saved, as before the attack
    EXPECT_FLOAT_EQ(ai->Battles().front()->AttackerBasePower, 248);

    // Called off (tanks pay first and fall below 36): the economic region stays without troops.
    Frames(60);
    ASSERT_TRUE(ai->Battles().empty());
    EXPECT_EQ(Country("CC")->GetRegion("BB-3"), b);
    EXPECT_EQ(RegionTroops::Of(*b), nullptr);
}

TEST_F(EnemyAttack, ALostRegionHoldsASavedEmptyStrengthAndIsAnnouncedOnce) {
    auto b = GiveFactory({{"tank", 2, 2}});
    Attack();
    EXPECT_EQ(Describe(RegionTroops::Of(*b)), "(ENEMY, 12, 1)");
    Frames(20);
    EXPECT_TRUE(ai->Battles().empty());
    EXPECT_EQ(countryHandler->GetCountryByRegion(b), Country("AA"));
    EXPECT_EQ(Describe(RegionTroops::Of(*b)), "(ENEMY, 0, 1)");
    EXPECT_EQ(RegionTroops::Of(*b), RegionTroops::Saved(*b));
    EXPECT_EQ(lost, std::vector<std::string>{"AA-2 BB-3 AA CC"});
    EXPECT_NE(std::find(codes.begin(), codes.end(), "conquer"), codes.end());
}

TEST_F(EnemyAttack, QuittingMidAttackLoadsTheTroopsFromBeforeIt) {
    GiveFactory({{"tank", 20, 2}});
    Attack();
    Frames(12);  // two payments
    ASSERT_EQ(ai->Battles().size(), 1u);
    ASSERT_FLOAT_EQ(planet->Units().GetArmyPower(*Region("BB-3")), 96);
    Saves().SaveCacheToDisk();

    Restart();
    InstallTables();
    BuildActions();
    auto b = Region("BB-3");
    EXPECT_EQ(countryHandler->GetCountryByRegion(b), Country("CC"));
    EXPECT_EQ(Describe(RegionTroops::Of(*b)), "(tank, 20, 2)");
    EXPECT_TRUE(ai->Battles().empty());
}

TEST_F(EnemyAttack, TheDeveloperButtonAndTheMKeyStartAnAttackOnlyInDeveloperBuilds) {
    GiveFactory({{"tank", 20, 2}});
    const bool developer = TQ::Gameplay::Dev::DevTools::InAuthoringEnvironment();
    EXPECT_EQ(testAIButton->click.Count(), developer ? 1u : 0u);
    // The host is stepped by hand here: the input's frame is started by hand too.
    Engine::Input::InjectKeyDown(Engine::KeyCode::M);
    Engine::Input::NewFrame();
    Frames(1);
    Engine::Input::InjectKeyUp(Engine::KeyCode::M);
    Engine::Input::NewFrame();
    // The attack joins the list a frame after it starts, as with the timer.
    Frames(1);
    EXPECT_EQ(ai->Battles().size(), developer ? 1u : 0u);
}
