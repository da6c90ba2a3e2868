// The player's battle flow around the panels: the attack panel of a selected enemy region,
// the planning mode with its two slots and arc, and the fighting panel of a running attack.
// The player is BB (BB-1, BB-2, capital BB-3); CC-1 is an explored enemy region.
#include <glm/geometric.hpp>

#include "ActionsFixture.h"
#include "engine/render/LineRenderer.h"
#include "gameplay/Controllers/AttackLine.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/TypeReflection.h"

using namespace GameplayTest;

namespace {

class Planning : public ActionsFixture {
protected:
    void SetUp() override {
        ActionsFixture::SetUp();
        InstallTables();
        BuildActions();
        Approve("BB");
        battles->GameStateChanged("Idle");
        playerBattle->OnTransition() += [this](const std::string& key, auto&) { keys.push_back(key); };
        playerBattle->OnSelectionChanged += [this](const PlayerBattleHandler::Slots& s) { slots.push_back(s); };
        enemy = Region("CC-1");
        enemy->SetExplored(true);
        presentation->calls.clear();
    }

    bool Called(const std::string& line) const {
        return std::find(presentation->calls.begin(), presentation->calls.end(), line) != presentation->calls.end();
    }
    // A tap on another region; a second tap on the selected one would deselect it.
    void Select(const std::string& country, const std::string& region) {
        if (countryHandler->SelectedRegion() && countryHandler->SelectedRegion()->Key() == region) countryHandler->Deselect();
        countryHandler->SelectCountryAndRegion(country, region);
    }

    std::shared_ptr<IRegion> enemy;
    std::vector<std::string> keys;
    std::vector<PlayerBattleHandler::Slots> slots;
};

}  // namespace

TEST_F(Planning, AnUnexploredEnemyRegionGetsItsSavedPlainStrengthAndNoAttackPanel) {
    auto region = Region("AA-2");
    ASSERT_FALSE(region->Explored());
    Select("AA", "AA-2");
    auto troops = RegionTroops::Of(*region);
    ASSERT_TRUE(troops);
    EXPECT_TRUE(troops->IsPlainStrength());
    EXPECT_FLOAT_EQ(troops->Data[0].Amount, 20);
    EXPECT_EQ(troops->Data[0].Level, 0);
    EXPECT_EQ(troops, RegionTroops::Saved(*region));
    EXPECT_FALSE(attackPanel->shown);
}

TEST_F(Planning, AnExploredEnemyRegionOpensTheAttackPanelWithItsPowerAndBuildings) {
    enemy->AddBuildingType("MINE");
    enemy->AddBuildingType("UNKNOWN");
    enemy->AddBuildingType("TOWN_HALL");
    Select("CC", "CC-1");
    EXPECT_TRUE(attackPanel->shown);
    EXPECT_FLOAT_EQ(attackPanel->power, 60);  // its base strength, given on selection
    EXPECT_EQ(attackPanel->economics, "<sprite=9><sprite=7>");
    // The power follows the region's troops.
    RegionTroops::Replace(*enemy, RegionTroops::PlainStrength(25));
    EXPECT_FLOAT_EQ(attackPanel->power, 25);
    countryHandler->Deselect();
    EXPECT_FALSE(attackPanel->shown);
    RegionTroops::Replace(*enemy, RegionTroops::PlainStrength(5));
    EXPECT_FLOAT_EQ(attackPanel->power, 25);  // no longer followed
}

TEST_F(Planning, OwnRegionsAndTheStrikeSelectionOpenNoAttackPanel) {
    Select("BB", "BB-1");
    EXPECT_FALSE(attackPanel->shown);
    countryHandler->Deselect();
    nuke->SetNukeSelection(true);
    Select("CC", "CC-1");
    EXPECT_FALSE(attackPanel->shown);
}

TEST_F(Planning, SendArmyOnAnOwnRegionPlansWithoutATargetAndApprovingDoesNothing) {
    Select("BB", "BB-1");
    factoryPanel->sendArmy.Invoke();
    EXPECT_TRUE(playerBattle->Planning());
    EXPECT_EQ(keys, std::vector<std::string>{"plan_mode_on"});
    EXPECT_TRUE(planningPanel->shown);
    ASSERT_EQ(playerBattle->SelectedRegions().size(), 2u);
    EXPECT_EQ(playerBattle->SelectedRegions()[0].Region, Region("BB-1"));
    EXPECT_EQ(playerBattle->SelectedRegions()[1].Region, nullptr);
    for (const char* line : {"Orthographic true", "Lock true", "LockOffset true"}) EXPECT_TRUE(Called(line)) << line;
    EXPECT_TRUE(filters->GetFilter<FactoryRegionFilter>());
    EXPECT_TRUE(filters->GetFilter<EnemyRegionFilter>());

    planningPanel->approve.Invoke();
    EXPECT_TRUE(playerBattle->Planning());
    EXPECT_EQ(keys, std::vector<std::string>{"plan_mode_on"});
    EXPECT_FALSE(fightingPanel->shown);
}

TEST_F(Planning, ApprovingReselectsTheTargetAndRestoresTheEarlierProjection) {
    // The attack button of the selected enemy region: it becomes the target. (Taps while
    // planning reach only unexplored regions: the plan sub-mode's filter.)
    Select("CC", "CC-1");
    attackPanel->attack.Invoke();
    ASSERT_TRUE(playerBattle->Planning());
    ASSERT_EQ(playerBattle->SelectedRegions()[1].Region, enemy);
    EXPECT_FALSE(attackPanel->shown);

    // The plan sub-mode's filter admits only unexplored regions: with it up the target
    // cannot be selected again; its mode button takes it down.
    idle->SetIdleMode();
    presentation->calls.clear();
    planningPanel->approve.Invoke();
    EXPECT_FALSE(playerBattle->Planning());
    EXPECT_EQ(countryHandler->SelectedRegion(), enemy);
    EXPECT_EQ(keys.back(), "plan_mode_off");
    EXPECT_FALSE(planningPanel->shown);
    for (const char* line : {"Orthographic false", "Lock false", "LockOffset false"}) EXPECT_TRUE(Called(line)) << line;
    // The flow's filters are gone (the plan sub-mode keeps its own until it ends).
    EXPECT_FALSE(filters->GetFilter<FactoryRegionFilter>());
    EXPECT_FALSE(filters->GetFilter<EnemyRegionFilter>());
    ASSERT_FALSE(slots.empty());
    EXPECT_TRUE(slots.back().empty());
    // No attack of the player runs there: no fighting panel.
    EXPECT_FALSE(fightingPanel->shown);
}

TEST_F(Planning, CancelDeselectsAndLeavesPlanning) {
    Select("CC", "CC-1");
    attackPanel->attack.Invoke();
    ASSERT_TRUE(playerBattle->Planning());
    // Entered from an enemy region: the plan starts at the capital.
    EXPECT_EQ(playerBattle->SelectedRegions()[0].Region, Country("BB")->Capital());
    EXPECT_EQ(playerBattle->SelectedRegions()[1].Region, enemy);
    planningPanel->cancel.Invoke();
    EXPECT_FALSE(playerBattle->Planning());
    EXPECT_EQ(countryHandler->SelectedRegion(), nullptr);
    EXPECT_EQ(keys, (std::vector<std::string>{"plan_mode_on", "plan_mode_off"}));
}

TEST_F(Planning, TheFightingPanelShowsThePlayersAttackOnTheTargetWhileItRuns) {
    auto flag = [](const char* name) { return Engine::Sprite::FromTexture(name, Engine::SpriteTexture::White()); };
    Country("BB")->SetFlag(flag("bb"));
    Country("CC")->SetFlag(flag("cc"));
    auto from = Region("BB-1");
    RegionTroops::Replace(*from, Troops({{"INFANTRY", 10, 1}}));  // 3 per unit
    RegionTroops::Replace(*enemy, RegionTroops::PlainStrength(100));
    funnels->AddFunell(from, enemy);
    Frames(2);
    Select("CC", "CC-1");
    attackPanel->attack.Invoke();
    planningPanel->approve.Invoke();
    ASSERT_TRUE(fightingPanel->shown);
    EXPECT_EQ(playerBattle->FightRegion(), enemy);

    Frames(2);  // no payment yet (the first comes at 1.25 s)
    EXPECT_EQ(fightingPanel->attackerFlag, Country("BB")->Flag());
    EXPECT_EQ(fightingPanel->defenderFlag, Country("CC")->Flag());
    ASSERT_EQ(fightingPanel->data.size(), 4u);
    EXPECT_FLOAT_EQ(fightingPanel->data[0], 30);
    EXPECT_FLOAT_EQ(fightingPanel->data[1], 100);
    EXPECT_FLOAT_EQ(fightingPanel->data[2], 130);
    EXPECT_FLOAT_EQ(fightingPanel->data[3], 1.0f);  // armed four frames ago

    funnels->RemoveFunnel(from, enemy, true);
    Frames(1);
    EXPECT_FALSE(fightingPanel->shown);
    EXPECT_EQ(playerBattle->FightRegion(), nullptr);
}

TEST_F(Planning, TheArcRunsFromSlotZeroToSlotOne) {
    planningVisual->SetLine({"Templates/AttackLine"}, 5.0f);
    Engine::TypeRegistry::Instance().ReadFields(*planningVisual, Engine::Json{{"_attackCurve", {{0, 1, 0, 0}, {1, 1, 0, 0}}}});
    Select("CC", "CC-1");
    attackPanel->attack.Invoke();
    auto* line = planningVisual->CurrentLine();
    ASSERT_NE(line, nullptr);
    auto* renderer = line->GetComponent<Engine::LineRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_TRUE(renderer->UseWorldSpace());
    const auto& points = renderer->Positions();
    ASSERT_GE(points.size(), 20u);
    ASSERT_LE(points.size(), 21u);
    const glm::vec3 a = Country("BB")->Capital()->MiddlePosition();
    const glm::vec3 b = enemy->MiddlePosition();
    float last = glm::dot(glm::normalize(a), glm::normalize(b)) - 1e-4f;
    for (const auto& p : points) {
        EXPECT_NEAR(glm::length(p), 5.0f, 1e-3f);
        float towardsB = glm::dot(glm::normalize(p), glm::normalize(b));
        EXPECT_GT(towardsB, last);  // every point nearer the target than the one before
        last = towardsB;
    }
    EXPECT_NEAR(glm::distance(points.back(), b), 0.0f, 0.05f);

    // Leaving planning takes the arc away.
    planningPanel->cancel.Invoke();
    runtime->Step(0.016);
    EXPECT_EQ(planningVisual->CurrentLine(), nullptr);
}

TEST(AttackLine, SwitchesBetweenTheLineAndTheEffectWithTheFlag) {
    Engine::Runtime runtime;
    auto previous = Engine::Assets::Root();
    Engine::Assets::SetRoot(FixtureRoot());
    auto* object = runtime.Instantiate("Templates/AttackLine");
    Engine::Assets::SetRoot(previous);
    ASSERT_NE(object, nullptr);
    auto* line = object->GetComponent<AttackLine>();
    ASSERT_NE(line, nullptr);
    ASSERT_NE(line->Effect(), nullptr);
    ASSERT_NE(line->Renderer(), nullptr);
    auto flag = Engine::Sprite::FromTexture("flag", Engine::SpriteTexture::White());

    line->SetNormalMode();
    EXPECT_TRUE(line->Renderer()->Enabled());
    EXPECT_EQ(line->Effect()->transform().LocalScale(), glm::vec3(0.0f));

    line->SetAttackMode(glm::vec3(1, 2, 3), glm::quat(1, 0, 0, 0), 0.75f, flag);
    EXPECT_FALSE(line->Renderer()->Enabled());
    EXPECT_EQ(line->Effect()->transform().LocalScale(), glm::vec3(1.0f));
    EXPECT_EQ(line->Effect()->transform().Parent()->Position(), glm::vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(line->Effect()->StartLifetime(), 0.75f);
    EXPECT_EQ(line->Effect()->MainTexture(), flag->SharedTexture());
    EXPECT_TRUE(line->Effect()->IsPlaying());
    EXPECT_EQ(line->Effect()->StopCount(), 1);

    line->SetNormalMode();
    line->SetAttackMode();
    EXPECT_FALSE(line->Renderer()->Enabled());
    EXPECT_EQ(line->Effect()->transform().LocalScale(), glm::vec3(1.0f));
    EXPECT_EQ(line->Effect()->PlayCount(), 2);
}
