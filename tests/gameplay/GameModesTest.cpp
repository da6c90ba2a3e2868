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
        presentation->calls.clear();
    }
    size_t Filters() const { return filters->Filters().size(); }
};

}  // namespace

TEST_F(Modes, PlanModeAndBackRestoresProjectionZoomLimitAndFilters) {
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
    EXPECT_EQ(presentation->calls, (std::vector<std::string>{"MaxZoom 0.28", "Zoom 0.28 12", "Orthographic true", "MaxZoom 1",
                                                            "Orthographic false"}));
}

TEST_F(Modes, AConquestInPlanModeReturnsToIdle) {
    idle->SetPlanMode();
    countryHandler->SwitchRegion(Country("CC"), Region("CC-1"), Country("AA"), true);
    EXPECT_EQ(idle->CurrentState(), IdleSubstate::IDLE);
    EXPECT_EQ(Filters(), 0u);
}

TEST_F(Modes, TheAttackButtonFliesToTheRegionSelectedLast) {
    countryHandler->SelectCountryAndRegion("AA", "AA-2");
    idle->SetPlanModeAndShowPoint();
    EXPECT_EQ(countryHandler->SelectedRegion(), nullptr);  // plan mode deselected it
    auto p = Region("AA-2")->MiddlePosition();
    EXPECT_EQ(presentation->calls.back(), fmt::format("ShowPointWithOffset {:.2f} {:.2f} {:.2f} 0.28 0 0", p.x, p.y, p.z));
}

TEST_F(Modes, ModeConfigsFollowTheGameState) {
    auto planConfig = std::make_shared<PlanModeConfig>();
    auto idleConfig = std::make_shared<IdleModeConfig>();
    planConfig->Initialize(*host);
    idleConfig->Initialize(*host);
    presentation->ortho = false;
    idleConfig->GameStateChanged("Idle");  // remembers the perspective camera
    planConfig->GameStateChanged("PlanMode");
    EXPECT_EQ(Filters(), 2u);
    EXPECT_TRUE(presentation->ortho);
    idleConfig->GameStateChanged("PlanMode");  // not its state: only remembers
    idleConfig->GameStateChanged("Idle");
    EXPECT_EQ(Filters(), 0u);
    EXPECT_TRUE(presentation->ortho);  // the projection as of the last change
    EXPECT_NE(std::find(presentation->calls.begin(), presentation->calls.end(), "ZoomLock true"), presentation->calls.end());
    EXPECT_EQ(presentation->calls.back(), "Orthographic true");
}
