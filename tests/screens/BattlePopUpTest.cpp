// The battle pop-ups over the battle engine of the gameplay tests' planet, made from the
// shipped pop-up panel: one per running battle's target, fed with both sides' units and the
// battle's time, standing on the target and hidden on the planet's far side.
#include "../gameplay/GameplayFixture.h"
#include "engine/render/Camera.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIScreen.h"
#include "screens/Battle/BattlePopUpView.h"
#include "screens/Battle/DoubleProgressBar.h"

using namespace GameplayTest;

namespace {

using TQ::UI::BattlePopUp;
using TQ::UI::BattlePopUpPanel;
using TQ::UI::BattlePopUpView;

// Runs the view on a real battle engine. SetUp() builds the planet from the gameplay fixtures
// while the panel comes from the shipped assets, so the asset root changes several times. Tests
// then aim the camera with Face(), add routes with AddFunell() and advance with Frame(); pop-ups
// appear, change and go during frames, not at the call that adds a route.
class PopUps : public GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        const auto planetRoot = std::filesystem::path(ORB_TEST_DATA) / ".." / "gameplay" / "fixtures";
        const std::filesystem::path shipped = std::getenv("ORB_ASSETS") ? std::getenv("ORB_ASSETS") : "assets";
        Engine::Assets::SetRoot(planetRoot);
        // A fixed screen size, since pop-up positions are compared in screen pixels.
        Engine::UIScreen::SetSize(glm::vec2(1080, 1920));
        // Has to be set before Build(), which runs it. It switches to the shipped root just for
        // the panel and then back, because the planet's files are loaded from the other root.
        beforeInit = [this, planetRoot, shipped] {
            Engine::Assets::SetRoot(shipped);
            auto* ui = runtime->CreateObject("Canvas");
            ui->AddComponent<Engine::RectTransform>();
            ui->AddComponent<Engine::Canvas>();
            auto* object = runtime->Instantiate("UI/Panels/BattlePopUpPanel", ui);
            Engine::Assets::SetRoot(planetRoot);
            // The planet root is already back at this point, so leaving early here does not change
            // where Build() loads from.
            ASSERT_NE(object, nullptr);
            panel = object->GetComponent<BattlePopUpPanel>();
            view = Add<BattlePopUpView>();
            lens = runtime->CreateObject("Eye")->AddComponent<Engine::Camera>();
        };
        Build();
        // The pop-up template loads from the shipped assets.
        Engine::Assets::SetRoot(shipped);
        // Needs the panel, view and camera that the hook created, so it can only come after
        // Build().
        view->SetParts(battles, funnels, panel);
        view->SetCamera(lens, planet);
        Approve("BB");
        // Battles progress in the "Idle" state; the pause test leaves it for "Menu" and comes
        // back.
        battles->GameStateChanged("Idle");
        for (const char* key : {"AA-2", "CC-1"}) Region(key)->SetExplored(true);
        // The defenders add up to 350 in AA-2 and 120 + 80 = 200 in CC-1, the attackers to 20 in
        // BB-1 and 6 + 4 = 10 in BB-2. Split entries show that the units are summed.
        Region("AA-2")->AddMetaData(RegionMetaData::Army, Troops({{"ENEMY", 350, 0}}), false);
        Region("CC-1")->AddMetaData(RegionMetaData::Army, Troops({{"ENEMY", 120, 0}, {"ENEMY", 80, 0}}), false);
        Region("BB-1")->AddMetaData(RegionMetaData::Army, Troops({{"inf", 20, 1}}), false);
        Region("BB-2")->AddMetaData(RegionMetaData::Army, Troops({{"inf", 6, 1}, {"inf", 4, 1}}), false);
    }
    // The camera `distance` from the planet centre over the region's middle, looking at it.
    void Face(const std::string& key, float distance) {
        // The planet's centre is the origin, so the normalized position is the direction outward
        // through the region. A negative distance puts the camera on the opposite side.
        const glm::vec3 dir = glm::normalize(Region(key)->MiddlePosition());
        // LookAt() needs an up vector that is not parallel to the view direction. Near the poles,
        // where |y| reaches 0.9, the y axis would come too close, so the x axis takes over.
        const glm::vec3 up = std::abs(dir.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
        lens->transform().SetPosition(dir * distance);
        lens->transform().LookAt(glm::vec3(0), up);
    }
    // The layout runs after the game step, so sizes and corners read next belong to this frame.
    void Frame(float dt = 0.25f) {
        Frames(1, dt);
        Engine::Canvas::LayoutAll();
    }
    static std::string Label(BattlePopUp* popUp, const std::string& name) {
        for (auto* label : popUp->gameObject()->GetComponentsInChildren<Engine::Label>(true))
            if (label->gameObject()->Name() == name) return label->Text();
        return "<none>";
    }
    // Searches from the parent, the pop-up's root, one level above the bar that PopUp() returns.
    static std::string Timer(BattlePopUp* popUp) {
        for (auto* label : popUp->gameObject()->Parent()->GetComponentsInChildren<Engine::Label>(true))
            if (label->gameObject()->Name() == "Timer") return label->Text();
        return "<none>";
    }

    BattlePopUpPanel* panel = nullptr;
    BattlePopUpView* view = nullptr;
    Engine::Camera* lens = nullptr;
};

}  // namespace

TEST_F(PopUps, OnePerTargetWithAllItsAttackersAndTheTargetsUnits) {
    Face("AA-2", 30);
    Frame();
    EXPECT_EQ(view->PopUps(), 0u);
    funnels->AddFunell(Region("BB-1"), Region("AA-2"));
    funnels->AddFunell(Region("BB-2"), Region("AA-2"));
    funnels->AddFunell(Region("BB-2"), Region("CC-1"));
    Frame();
    // Two routes into AA-2 make one pop-up; units are counted over all entries.
    ASSERT_EQ(view->PopUps(), 2u);
    EXPECT_EQ(panel->Content()->gameObject()->ChildCount(), 2u);
    BattlePopUp* first = view->PopUp(Region("AA-2"));
    BattlePopUp* second = view->PopUp(Region("CC-1"));
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    // 20 from BB-1 and 10 from BB-2. BB-2 attacks both targets, and its 10 units count in full in
    // each pop-up.
    EXPECT_EQ(Label(first, "LeftText"), "30");
    EXPECT_EQ(Label(first, "RightText"), "350");
    EXPECT_EQ(Label(second, "LeftText"), "10");
    EXPECT_EQ(Label(second, "RightText"), "200");
    // Pop-ups are kept by target, so a region that only attacks has none.
    EXPECT_EQ(view->PopUp(Region("BB-1")), nullptr);
}

TEST_F(PopUps, TheTimeRunsWhileBattlesProgressAndStandsWhileTheyPause) {
    Face("CC-1", 30);
    funnels->AddFunell(Region("BB-1"), Region("CC-1"));
    Frame();
    BattlePopUp* popUp = view->PopUp(Region("CC-1"));
    ASSERT_NE(popUp, nullptr);
    // The frame that creates the pop-up does not count towards its time, which starts at 0.
    EXPECT_FLOAT_EQ(view->Time(Region("CC-1")), 0.0f);
    EXPECT_EQ(Timer(popUp), "0s");
    for (int i = 0; i < 6; ++i) Frame();
    // Six frames of 0.25 s make 1.5 s; the label rounds the half up to 2.
    EXPECT_FLOAT_EQ(view->Time(Region("CC-1")), 1.5f);
    EXPECT_EQ(Timer(popUp), "2s");
    battles->GameStateChanged("Menu");
    // Two seconds pass in the menu, and none of them are added.
    for (int i = 0; i < 8; ++i) Frame();
    EXPECT_FLOAT_EQ(view->Time(Region("CC-1")), 1.5f);
    battles->GameStateChanged("Idle");
    Frame(0.5f);
    // Counting goes on from 1.5 instead of starting over, and the pop-up is still the same object.
    EXPECT_FLOAT_EQ(view->Time(Region("CC-1")), 2.0f);
    EXPECT_EQ(view->PopUp(Region("CC-1")), popUp);
}

TEST_F(PopUps, AnEndedBattleTakesOnlyItsOwnPopUp) {
    Face("CC-1", 30);
    // Cuts the garrison from 200 to 12 so that this battle ends within the loop below while AA-2,
    // with 350, still stands.
    Region("CC-1")->AddMetaData(RegionMetaData::Army, Troops({{"ENEMY", 12, 0}}), false);
    funnels->AddFunell(Region("BB-1"), Region("AA-2"));
    funnels->AddFunell(Region("BB-2"), Region("CC-1"));
    Frame();
    ASSERT_EQ(view->PopUps(), 2u);
    BattlePopUp* kept = view->PopUp(Region("AA-2"));
    // A weak reference to the root, so the test can ask whether the object is gone without
    // touching a dead pointer.
    Engine::WeakRef<Engine::GameObject> gone(view->PopUp(Region("CC-1"))->gameObject()->Parent());
    ASSERT_TRUE(gone.Get());
    // 10 units against 12: the route to CC-1 pays out and its battle ends; AA-2 holds.
    for (int i = 0; i < 80 && view->PopUp(Region("CC-1")); ++i) Frame();
    EXPECT_EQ(view->PopUp(Region("CC-1")), nullptr);
    EXPECT_FALSE(gone.Get());
    EXPECT_EQ(view->PopUps(), 1u);
    // The other pop-up is the same object as before, not a new one made after the removal.
    EXPECT_EQ(view->PopUp(Region("AA-2")), kept);
    EXPECT_EQ(panel->Content()->gameObject()->ChildCount(), 1u);
}

TEST_F(PopUps, APopUpStandsOnItsTargetAndHidesOnTheFarSide) {
    funnels->AddFunell(Region("BB-1"), Region("CC-1"));
    Face("CC-1", 30);
    Frame();
    BattlePopUp* popUp = view->PopUp(Region("CC-1"));
    ASSERT_NE(popUp, nullptr);
    Engine::GameObject* root = popUp->gameObject()->Parent();
    ASSERT_EQ(root->Parent(), panel->Content()->gameObject());
    EXPECT_TRUE(root->ActiveSelf());
    // The root's pivot is its bottom middle: that point is the target's screen point.
    auto point = BattlePopUpView::ScreenPoint(*Region("CC-1"), *planet, *lens);
    ASSERT_TRUE(point);
    // Screen pixels run down: the pop-up stands above the point.
    auto corners = Engine::RectTransform::Of(root)->ScreenCorners();
    EXPECT_NEAR(Engine::RectTransform::Of(root)->ScreenCenter().x, point->x, 1.0f);
    // Corner 0 is on the bottom edge, which sits on the target's point; corner 1 is on the top
    // edge, at least 50 pixels higher up the screen.
    EXPECT_NEAR(corners[0].y, point->y, 1.0f);
    EXPECT_LT(corners[1].y, point->y - 50.0f);
    // From the other side of the planet the target faces away.
    Face("CC-1", -30);
    Frame();
    // A target that faces away has no screen point at all. The pop-up is then only hidden, not
    // destroyed, and the same root shows again when the camera returns.
    EXPECT_FALSE(BattlePopUpView::ScreenPoint(*Region("CC-1"), *planet, *lens));
    EXPECT_FALSE(root->ActiveSelf());
    Face("CC-1", 30);
    Frame();
    EXPECT_TRUE(root->ActiveSelf());
}
