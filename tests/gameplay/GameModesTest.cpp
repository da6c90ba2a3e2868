/*
 * Checks how the game moves between idle play and plan mode, and what each move does to the region
 * filters, the camera and the selection. Plan mode is reached in two ways: through the sub-mode
 * controller, which a test calls directly, and through the mode configs, which react to game state
 * names. Camera effects are read from the calls that the recording presentation writes down, in
 * order. Filters are counted on the planet's selection filter, which both ways share, so one way
 * has to be left before the other is checked.
 */
#include "GameplayFixture.h"
#include "gameplay/Controllers/IdleModeConfig.h"
#include "gameplay/Controllers/PlanModeConfig.h"

using namespace GameplayTest;

namespace {

class Modes : public GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        Build();
        Approve("AA");
        // Drops what the boot and the approval recorded, so that a test can compare the whole list
        // of calls.
        presentation->calls.clear();
    }
    size_t Filters() const { return filters->Filters().size(); }
};

}  // namespace

TEST_F(Modes, PlanModeAndBackRestoresProjectionZoomLimitAndFilters) {
    // Starts from a perspective camera, so that the way back has a projection to restore that
    // differs from plan mode's.
    presentation->ortho = false;
    idle->SetPlanMode();
    EXPECT_EQ(idle->CurrentState(), IdleSubstate::PLAN);
    EXPECT_EQ(Filters(), 3u);
    EXPECT_TRUE(presentation->ortho);
    idle->SetPlanMode();  // already in plan: nothing
    EXPECT_EQ(Filters(), 3u);
    int idleEvents = 0;
    idle->OnIdleMode += [&] { ++idleEvents; };
    idle->SwitchMode();
    EXPECT_EQ(idle->CurrentState(), IdleSubstate::IDLE);
    EXPECT_EQ(Filters(), 0u);
    EXPECT_FALSE(presentation->ortho);
    EXPECT_EQ(idleEvents, 1);
    // The first three calls belong to entering and the last two to leaving. The second SetPlanMode
    // adds none, which shows that it returns early.
    EXPECT_EQ(presentation->calls, (std::vector<std::string>{"MaxZoom 0.28", "Zoom 0.28 12", "Orthographic true", "MaxZoom 1",
                                                            "Orthographic false"}));
}

TEST_F(Modes, AConquestInPlanModeReturnsToIdle) {
    idle->SetPlanMode();
    // The region goes to the player's own country, AA, while plan mode is on.
    countryHandler->SwitchRegion(Country("CC"), Region("CC-1"), Country("AA"), true);
    EXPECT_EQ(idle->CurrentState(), IdleSubstate::IDLE);
    EXPECT_EQ(Filters(), 0u);
}

TEST_F(Modes, TheAttackButtonFliesToTheRegionSelectedLast) {
    countryHandler->SelectCountryAndRegion("AA", "AA-2");
    idle->SetPlanModeAndShowPoint();
    EXPECT_EQ(countryHandler->SelectedRegion(), nullptr);  // plan mode deselected it
    auto p = Region("AA-2")->MiddlePosition();
    // Entering plan mode clears the selection, so the region must be remembered before the switch.
    // The flight is the last call, after the camera calls of the mode change.
    EXPECT_EQ(presentation->calls.back(), fmt::format("ShowPointWithOffset {:.2f} {:.2f} {:.2f} 0.28 0 0", p.x, p.y, p.z));
}

TEST_F(Modes, ModeConfigsFollowTheGameState) {
    // These configs are not listed in the host. The test initialises them and passes each state on
    // by hand, which fixes the order in which they hear it.
    auto planConfig = std::make_shared<PlanModeConfig>();
    auto idleConfig = std::make_shared<IdleModeConfig>();
    planConfig->Initialize(*host);
    idleConfig->Initialize(*host);
    presentation->ortho = false;
    idleConfig->GameStateChanged("Idle");  // remembers the perspective camera
    planConfig->GameStateChanged("PlanMode");
    EXPECT_EQ(Filters(), 2u);
    EXPECT_TRUE(presentation->ortho);
    // By now the plan config has made the camera orthographic, so that is what gets remembered in
    // place of the perspective from the first Idle.
    idleConfig->GameStateChanged("PlanMode");  // not its state: only remembers
    idleConfig->GameStateChanged("Idle");
    EXPECT_EQ(Filters(), 0u);
    EXPECT_TRUE(presentation->ortho);  // the projection as of the last change
    EXPECT_NE(std::find(presentation->calls.begin(), presentation->calls.end(), "ZoomLock true"), presentation->calls.end());
    EXPECT_EQ(presentation->calls.back(), "Orthographic true");
}

// Back to idle play from plan mode drops the selection; a menu closing over idle play keeps it,
// so the region the type choice selected again keeps its upgrade panel.
TEST_F(Modes, IdleDeselectsAfterPlanModeButNotAfterAMenu) {
    auto idleConfig = std::make_shared<IdleModeConfig>();
    idleConfig->Initialize(*host);
    struct Case {
        const char* from;
        bool keeps;
    };
    for (const Case& c : {Case{"PlanMode", false}, Case{"Menu", true}, Case{"BattleApplying", false}, Case{"PlanModeMenu", true}}) {
        idleConfig->GameStateChanged(c.from);
        // Selected only after the earlier state has been announced, so that the change to Idle
        // alone decides whether the selection stays.
        countryHandler->SelectCountryAndRegion("AA", "AA-2");
        ASSERT_NE(countryHandler->SelectedRegion(), nullptr);
        idleConfig->GameStateChanged("Idle");
        EXPECT_EQ(countryHandler->SelectedRegion() != nullptr, c.keeps) << c.from;
        // Clears a selection that was kept, so that the next case starts without one.
        countryHandler->Deselect();
    }
}

namespace {
class ModesWithHud : public GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        // Must be set before Build, which creates the HUD panels and the nuke button only when it
        // is true.
        withScreen = true;
        Build();
        Approve("AA");
    }
};
}  // namespace

TEST_F(ModesWithHud, TheNukeButtonReturnsToIdle) {
    idle->SetPlanMode();
    ASSERT_EQ(idle->CurrentState(), IdleSubstate::PLAN);
    mainPanel->nuke->Press();
    EXPECT_EQ(idle->CurrentState(), IdleSubstate::IDLE);
    EXPECT_EQ(filters->Filters().size(), 0u);
}

namespace {
// A second sub-mode controller and a plan config beside the host's; kept until the runtime
// that they listen to has gone.
class ModesFromData : public Modes {
protected:
    // Members of the fixture outlive the test body and TearDown, where the runtime is destroyed.
    // Locals of the test would be gone before that.
    std::shared_ptr<IdleSubmodeController> controller = std::make_shared<IdleSubmodeController>();
    std::shared_ptr<PlanModeConfig> config = std::make_shared<PlanModeConfig>();
};
}  // namespace

// The plan look's border materials come from the scene data: a resource path or the fields
// inline.
TEST_F(ModesFromData, PlanModeMaterialsAreReadFromSceneData) {
    auto& registry = Engine::TypeRegistry::Instance();
    const auto fields = Engine::Json::parse(R"({
        "_enemySelectionMaterial": {"name": "Enemy", "shader": "Planet/Border", "colors": {"_FogColor": [0.9, 0.2, 0.1, 1]}},
        "_factorySelectionMaterial": {"name": "Factory", "shader": "Planet/Border", "colors": {"_FogColor": [0.1, 0.8, 0.3, 1]}},
        "_state": "PlanMode"})");
    registry.ReadFields(*controller, fields);
    registry.ReadFields(*config, fields);
    // ASSERT inside the lambda leaves only the lambda, so the test goes on after a failed check.
    // The text in what tells which of the two ways failed.
    auto check = [this](const char* what) {
        auto enemy = filters->GetFilter<EnemyRegionFilter>();
        auto factory = filters->GetFilter<FactoryRegionFilter>();
        ASSERT_TRUE(enemy && factory) << what;
        ASSERT_TRUE(enemy->GetBorderMaterial() && factory->GetBorderMaterial()) << what;
        EXPECT_EQ(enemy->GetBorderMaterial()->Name(), "Enemy") << what;
        EXPECT_EQ(enemy->GetBorderMaterial()->GetColor("_FogColor"), glm::vec4(0.9f, 0.2f, 0.1f, 1.0f)) << what;
        EXPECT_EQ(factory->GetBorderMaterial()->Name(), "Factory") << what;
    };
    controller->Initialize(*host);
    controller->SetPlanMode();
    check("sub-mode");
    // Takes the controller's filters away first. Otherwise the second check could pass on those
    // and prove nothing about the config.
    controller->SetIdleMode();
    config->Initialize(*host);
    config->GameStateChanged("PlanMode");
    check("state config");
    // Data that is neither a path nor a record, such as a number, gives no material instead of an
    // error.
    EXPECT_EQ(Engine::Material::FromData(Engine::Json(42)), nullptr);
}
