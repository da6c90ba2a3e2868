/*
 * Plays drag gestures over the planet and checks the regions they collect, the hint codes they
 * raise, the camera lock and the routes that result. A gesture is a Press, any number of Moves and
 * a Release; each aims the camera ray at a region by its index and then tells the drag controller.
 * The controller's two events are written as text into one list, so a test can compare both their
 * content and their order.
 */
#include "GameplayFixture.h"

using namespace GameplayTest;

namespace {

// Prepares a scene where AA is the player's country with two armed factories and CC-1 is an
// explored enemy region with troops. Region indexes used by the tests are 0 for AA-1, 1 for AA-2
// and 5 for CC-1.
class Drag : public GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        Build();
        Approve("AA");
        battles->GameStateChanged("Idle");
        // AA-1 (region 0) is the capital factory; AA-2 (region 1) becomes a second factory.
        a1 = Region("AA-1");
        a2 = Region("AA-2");
        a1->AddMetaData(RegionMetaData::Army, Troops({{"inf", 30, 1}}), false);
        a2->AddMetaData(RegionMetaData::Army, Troops({{"inf", 30, 1}}), false);
        a2->AddMetaData(RegionMetaData::Type, std::make_shared<FactoryRegionType>(), false);
        enemy = Region("CC-1");
        enemy->SetExplored(true);
        enemy->AddMetaData(RegionMetaData::Army, Troops({{"ENEMY", 35, 0}}), false);
        drag->SubscribeOnDragRegionsChanged([this](const auto& list) { lists.push_back("changed " + Keys(list)); });
        drag->SubscribeOnDragStopped([this](const auto& list) { lists.push_back("stopped " + Keys(list)); });
        // Cleared last, so that whatever the setup itself raised does not show up in a test's
        // expectations.
        codes.clear();
        lists.clear();
        presentation->calls.clear();
    }
    // Joins the keys with commas in list order, so AA-1 followed by CC-1 gives "AA-1,CC-1" and an
    // empty list gives an empty string.
    static std::string Keys(const std::vector<std::shared_ptr<IRegion>>& list) {
        std::string out;
        for (auto& r : list) out += (out.empty() ? "" : ",") + r->Key();
        return out;
    }
    void Press(int region, float offset = 0.0f) {
        // The ray has to be aimed before the pointer event, since the event carries no position of
        // its own.
        camera->ray = RayOnto(region, offset);
        drag->PointerDown(1);
    }
    void Move(int region, float offset = 0.0f) {
        camera->ray = RayOnto(region, offset);
        // A frame of zero seconds lets the drag follow the new ray without any game time passing.
        Frames(1, 0.0f);
    }
    void Release(int region, InputType type = InputType::Drag, float offset = 0.0f) {
        camera->ray = RayOnto(region, offset);
        drag->PointerUp(type);
    }
public:
    std::shared_ptr<IRegion> a1, a2, enemy;
    std::vector<std::string> lists;
};

}  // namespace

TEST_F(Drag, RefusedPressesGiveTheirHintOrNothing) {
    struct Case {
        const char* name;
        std::function<void(Drag&)> prepare;
        int region;
        float offset;
        std::vector<std::string> codes;
    };
    const std::vector<Case> cases = {
        {"own economic region", [](Drag& d) { d.a2->AddMetaData(RegionMetaData::Type, std::make_shared<EconomicRegionType>(), false); }, 1, 0,
         {"choose_factory"}},
        {"own factory in battle", [](Drag& d) { RegionBattleMark::Set(*d.a2); }, 1, 0,
         {"region_in_battle"}},
        {"own factory without troops", [](Drag& d) { d.a2->RemoveMetaData(RegionMetaData::Army); }, 1, 0, {}},
        {"enemy region", [](Drag&) {}, 5, 0, {}},
        {"edge of an own factory", [](Drag&) {}, 1, 8.0f, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare(*this);
        codes.clear();
        lists.clear();
        Press(c.region, c.offset);
        EXPECT_EQ(codes, c.codes);
        EXPECT_TRUE(lists.empty());
        EXPECT_FALSE(drag->InDrag());
        EXPECT_FALSE(presentation->objectLock);
        // Each case changes the scene, so it is rebuilt by hand. The order matters: the test
        // framework has already run SetUp once and will run TearDown once more after the body, so
        // the loop has to end on a SetUp.
        TearDown();
        SetUp();
    }
}

TEST_F(Drag, ADragFromTwoFactoriesToAnEnemyStartsTwoRoutes) {
    Press(0);
    EXPECT_TRUE(drag->InDrag());
    EXPECT_TRUE(presentation->objectLock);
    Move(1);
    Move(1);  // already in the list
    Release(5);
    // Press adds AA-1, the first Move adds AA-2, the second Move raises nothing, and the release
    // adds CC-1 before it stops the drag. The last region is the target and the two before it are
    // sources, hence two funnels.
    EXPECT_EQ(lists, (std::vector<std::string>{"changed AA-1", "changed AA-1,AA-2", "changed AA-1,AA-2,CC-1", "stopped AA-1,AA-2,CC-1"}));
    EXPECT_FALSE(drag->InDrag());
    EXPECT_FALSE(presentation->objectLock);
    ASSERT_EQ(funnels->Funnels().size(), 2u);
    for (auto& f : funnels->Funnels()) {
        EXPECT_EQ(f->EndRegion(), enemy);
        ASSERT_NE(battles->BattleData(f), nullptr);
        EXPECT_EQ(battles->BattleData(f)->DefenderRegion, enemy);
    }
    EXPECT_TRUE(RegionBattleMark::Has(*enemy));
}

TEST_F(Drag, DropsThatAddNoTarget) {
    struct Case {
        const char* name;
        std::function<void(Drag&)> prepare;
        int drop;
        std::vector<std::string> codes;
    };
    const std::vector<Case> cases = {
        {"unexplored enemy", [](Drag& d) { d.enemy->SetExplored(false); }, 5, {}},
        {"enemy outside the white list", [this](Drag&) { drag->OUT_REGION_WHITE_LIST = {"BB-1"}; }, 5, {}},
        {"own region not under attack", [](Drag&) {}, 1, {"this_your_region"}},
        {"the pressed region itself", [](Drag&) {}, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare(*this);
        Press(0);
        Release(c.drop);
        EXPECT_EQ(codes, c.codes);
        // The release announces the unchanged list once more and then stops with AA-1 alone. A
        // single region has no target, so no funnel is made.
        EXPECT_EQ(lists, (std::vector<std::string>{"changed AA-1", "changed AA-1", "stopped AA-1"}));
        EXPECT_TRUE(funnels->Funnels().empty());
        TearDown();
        SetUp();
    }
}

TEST_F(Drag, AWhiteListedEnemyIsAccepted) {
    drag->OUT_REGION_WHITE_LIST = {"CC-1"};
    Press(0);
    Release(5);
    EXPECT_EQ(lists.back(), "stopped AA-1,CC-1");
}

TEST_F(Drag, AnOwnRegionInBattleGetsTheHintAndTheReinforcement) {
    // The battle mark is what separates this from the plain drop on an own region: the hint is the
    // same, but AA-2 now joins the list as the target.
    RegionBattleMark::Set(*a2);
    Press(0);
    Release(1);
    EXPECT_EQ(codes, (std::vector<std::string>{"this_your_region"}));
    EXPECT_EQ(lists.back(), "stopped AA-1,AA-2");
    ASSERT_EQ(funnels->Funnels().size(), 1u);
    EXPECT_EQ(funnels->Funnels()[0]->EndRegion(), a2);
}

TEST_F(Drag, AMultiTouchReleaseKeepsTheDragButFreesTheCamera) {
    Press(0);
    Release(5, InputType::Multi);
    EXPECT_TRUE(drag->InDrag());
    EXPECT_FALSE(presentation->objectLock);
    EXPECT_EQ(lists, (std::vector<std::string>{"changed AA-1"}));
    // The next press starts from an empty list without announcing it.
    Press(1);
    EXPECT_EQ(drag->DragRegions().size(), 1u);
    EXPECT_EQ(drag->DragRegions()[0], a2);
}

TEST_F(Drag, AModeChangeDuringThePressCannotLeaveTheCameraLocked) {
    Press(0);
    ASSERT_TRUE(presentation->objectLock);
    idle->SetPlanMode();  // the gesture gate closes
    Release(5);
    // The release gives the camera back even though the gate is closed, but it neither adds CC-1
    // nor raises the stop event.
    EXPECT_FALSE(presentation->objectLock);
    EXPECT_EQ(lists, (std::vector<std::string>{"changed AA-1"}));
}

TEST_F(Drag, TheGestureWorksOnlyInItsZoomBand) {
    presentation->cameraState = "Far";
    Press(0);
    EXPECT_FALSE(drag->InDrag());
}

TEST_F(Drag, EnemyAttacksRaiseOnlyTheDragEnd) {
    // Called without any pointer gesture, with the source first and the target second; no
    // "changed" entry comes before the stop.
    drag->CollectRegions(enemy, a2);
    EXPECT_EQ(lists, (std::vector<std::string>{"stopped CC-1,AA-2"}));
}
