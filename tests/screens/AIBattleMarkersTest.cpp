// Markers of the computer's attacks on the gameplay tests' planet with the shipped marker
// panel: one per attack, over the orbling while its chunk is active, at an edge with the
// arrow otherwise (the side read in camera space), hidden in the chosen zoom band.
#include <glm/gtc/quaternion.hpp>

#include "../gameplay/GameplayFixture.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIScreen.h"
#include "framework/GlobalUtils/SphereObject.h"
#include "screens/AIBattle/AIBattlePanel.h"
#include "screens/AIBattle/AIBattleView.h"
#include "world/Planet/PlanetChunkSystem.h"

using namespace GameplayTest;

namespace {

using TQ::UI::AIBattlePanel;
using TQ::UI::AIBattlePanelElement;
using TQ::UI::AIBattleView;
using Battle = AIBattleView::BattleData;

class AttackMarkers : public GameplayFixture {
protected:
    // The asset root changes several times: the gameplay fixtures serve the planet, the shipped
    // assets serve the panel, and the shipped ones are set again at the end for the tests
    // themselves. ORB_ASSETS names the shipped folder, with "assets" as the fallback.
    void SetUp() override {
        GameplayFixture::SetUp();
        const auto planetRoot = std::filesystem::path(ORB_TEST_DATA) / ".." / "gameplay" / "fixtures";
        Engine::Assets::SetRoot(planetRoot);
        Engine::UIScreen::SetSize(glm::vec2(1080, 1920));
        withScreen = true;
        // Builds the canvas before the panel is put under it, then the view and its camera. The
        // members panel, view and lens are null until this has run.
        beforeInit = [this, planetRoot] {
            Engine::Assets::SetRoot(std::getenv("ORB_ASSETS") ? std::getenv("ORB_ASSETS") : "assets");
            auto* ui = runtime->Find("UI", true);
            ui->AddComponent<Engine::RectTransform>();
            ui->AddComponent<Engine::Canvas>();
            auto* object = runtime->Instantiate("UI/Panels/AIBattlePanel", ui);
            // Put back before the check below, so that a panel which fails to load does not leave
            // the rest of the set-up reading from the wrong root.
            Engine::Assets::SetRoot(planetRoot);
            ASSERT_NE(object, nullptr);
            panel = object->GetComponent<AIBattlePanel>();
            view = Add<AIBattleView>();
            auto* eye = runtime->CreateObject("Eye");
            eye->transform().SetPosition(glm::vec3(0, 0, -30));
            lens = eye->AddComponent<Engine::Camera>();
        };
        Build();
        view->SetCamera(lens);
        Engine::Canvas::LayoutAll();
        // The chunk system is needed at once: the loop below switches the regions' chunks off,
        // which is why markers start out at the edge unless a test activates a chunk.
        ASSERT_TRUE(planet->TryGetEntityComponent(chunks));
        // No chunk in view to begin with.
        for (const char* key : {"AA-1", "AA-2", "BB-1", "BB-2", "BB-3"}) chunks->BorderActiveChanged(key, false);
        Engine::Assets::SetRoot(std::getenv("ORB_ASSETS") ? std::getenv("ORB_ASSETS") : "assets");
    }
    // Only the target region is filled in. Each call makes a new battle, and the view finds a
    // marker by the battle given to it, so a test must keep the returned pointer to look its
    // marker up.
    std::shared_ptr<Battle> Attack(const std::string& target) {
        auto battle = std::make_shared<Battle>();
        battle->EndRegion = Region(target);
        return battle;
    }
    // An orbling for the region with its visible child at `world`.
    Engine::GameObject* Ball(const std::string& key, const glm::vec3& world) {
        auto* ball = runtime->CreateObject("Ball " + key);
        // Registered under the region's key in the fake orbling service. A second call with the
        // same key replaces the entry.
        orblings->balls[key] = ball->AddComponent<SphereObject>();
        auto* child = runtime->CreateObject("Visible", ball);
        // Only the child is moved; the ball itself stays where it was created. A marker following
        // the parent instead would miss the expected point.
        child->transform().SetPosition(world);
        return child;
    }
    // The world point at `local` in the camera's own space.
    glm::vec3 FromCamera(const glm::vec3& local) const { return glm::vec3(glm::inverse(lens->ViewMatrix()) * glm::vec4(local, 1.0f)); }
    // Runs one frame of 0.1 s and then the layout, so that the rectangles read afterwards match
    // what the frame set.
    void Frame() {
        Frames(1, 0.1f);
        Engine::Canvas::LayoutAll();
    }
    static Engine::RectTransform* Rect(AIBattlePanelElement* m) { return Engine::RectTransform::Of(m->gameObject()); }
    // The third component of the rectangle is its width, the unit in which the edge positions are
    // expected.
    float AreaWidth() const { return panel->Content()->Rect().z; }

    AIBattlePanel* panel = nullptr;
    AIBattleView* view = nullptr;
    Engine::Camera* lens = nullptr;
    TQ::Gameplay::Planet::PlanetChunkSystem* chunks = nullptr;
};

}  // namespace

// The new list is compared with the old one: the missing battle loses its marker object, while the
// remaining battle keeps the very same element instead of getting a rebuilt one.
TEST_F(AttackMarkers, AMarkerPerAttackAndADroppedAttackTakesOnlyItsOwn) {
    auto first = Attack("BB-1");
    auto second = Attack("BB-2");
    view->BattlesChanged({first, second});
    ASSERT_EQ(view->Markers(), 2u);
    EXPECT_EQ(panel->Content()->gameObject()->ChildCount(), 2u);
    AIBattlePanelElement* kept = view->Marker(second);
    // A weak reference, because the object is expected to be destroyed by the next change and a
    // plain pointer could not be tested afterwards.
    Engine::WeakRef<Engine::GameObject> dropped(view->Marker(first)->gameObject());
    view->BattlesChanged({second});
    EXPECT_EQ(view->Markers(), 1u);
    EXPECT_FALSE(dropped.Get());
    EXPECT_EQ(view->Marker(second), kept);
    EXPECT_EQ(kept->RegionKey(), "BB-2");
}

// The sign of x in camera space decides the side, whether the point is in front or behind: x = -4
// gives plus one area width, x = 4 gives minus one.
TEST_F(AttackMarkers, AnInactiveChunkSendsTheMarkerToTheEdgeByTheSideInCameraSpace) {
    struct Case {
        const char* name;
        glm::vec3 cameraSpace;
        float edge;  // in area widths
    };
    // The camera looks down its -z: z > 0 is behind it, where the projected x mirrors.
    for (const Case c : {Case{"left, in front", {-4, 1, -20}, 1}, Case{"right, in front", {4, 1, -20}, -1},
                         Case{"left, behind", {-4, 1, 20}, 1}, Case{"right, behind", {4, 1, 20}, -1}}) {
        SCOPED_TRACE(c.name);
        orblings->balls.clear();
        // The point is given in camera space and turned back into world space through the inverse
        // view matrix, so the cases do not depend on where the camera stands.
        Ball("BB-1", FromCamera(c.cameraSpace));
        auto battle = Attack("BB-1");
        view->BattlesChanged({battle});
        Frame();
        AIBattlePanelElement* marker = view->Marker(battle);
        ASSERT_NE(marker, nullptr);
        // True even for the points in front of the camera: the flag follows the inactive chunk,
        // not the depth.
        EXPECT_TRUE(marker->IsBehindPlanet);
        EXPECT_TRUE(marker->gameObject()->ActiveSelf());
        EXPECT_TRUE(marker->RotatableObject()->gameObject()->ActiveSelf());
        EXPECT_FLOAT_EQ(Rect(marker)->AnchoredPosition().x, c.edge * AreaWidth());
        // The arrow turns by atan2(y, x) + 90 degrees about the screen axis.
        const float y = Rect(marker)->AnchoredPosition().y;
        // With y = 0, the positive edge gives atan2 = 0 and a turn of 90 degrees; the negative
        // edge gives 180 + 90 = 270.
        const float expected = glm::degrees(std::atan2(y, c.edge * AreaWidth())) + 90.0f;
        const glm::quat turn = marker->RotatableObject()->transform().LocalRotation();
        const glm::quat want = glm::angleAxis(glm::radians(expected), glm::vec3(0, 0, 1));
        // The absolute value accepts the negated quaternion, which is the same turn.
        EXPECT_NEAR(std::abs(glm::dot(turn, want)), 1.0f, 1e-4f);
        // Removes this case's marker, so the next case starts without one.
        view->BattlesChanged({});
    }
}

TEST_F(AttackMarkers, InViewTheMarkerSitsOnTheOrblingWithoutItsArrow) {
    Engine::GameObject* visible = Ball("BB-1", glm::vec3(2, -3, -10));
    auto battle = Attack("BB-1");
    view->BattlesChanged({battle});
    Frame();
    AIBattlePanelElement* marker = view->Marker(battle);
    // First the edge state with the chunk inactive, so the checks further down show a real change
    // on the same marker.
    ASSERT_TRUE(marker->IsBehindPlanet);
    chunks->BorderActiveChanged("BB-1", true);
    ASSERT_FALSE(chunks->ActiveChunks().empty());
    Frame();
    EXPECT_FALSE(marker->IsBehindPlanet);
    EXPECT_FALSE(marker->RotatableObject()->gameObject()->ActiveSelf());
    const glm::vec3 p = lens->WorldToScreenPoint(visible->transform().Position());
    // The laid-out centre of the marker must meet the camera's projection of the orbling's visible
    // child, within two pixels on each axis.
    const glm::vec2 centre = Rect(marker)->ScreenCenter();
    EXPECT_NEAR(centre.x, p.x, 2.0f);
    EXPECT_NEAR(centre.y, p.y, 2.0f);
}

// The camera state is read again on each frame: "Countries" hides both markers, while "Regions"
// and "Planet" show them. The markers are only switched off, not removed, so they return for the
// same battles.
TEST_F(AttackMarkers, TheChosenZoomBandHidesEveryMarkerUntilItChanges) {
    Ball("BB-1", glm::vec3(2, -3, -10));
    Ball("BB-2", glm::vec3(-2, 3, -10));
    auto first = Attack("BB-1");
    auto second = Attack("BB-2");
    view->BattlesChanged({first, second});
    presentation->cameraState = "Regions";
    Frame();
    EXPECT_TRUE(view->Marker(first)->gameObject()->ActiveSelf());
    EXPECT_TRUE(view->Marker(second)->gameObject()->ActiveSelf());
    presentation->cameraState = "Countries";
    Frame();
    EXPECT_FALSE(view->Marker(first)->gameObject()->ActiveSelf());
    EXPECT_FALSE(view->Marker(second)->gameObject()->ActiveSelf());
    presentation->cameraState = "Planet";
    Frame();
    EXPECT_TRUE(view->Marker(first)->gameObject()->ActiveSelf());
    EXPECT_TRUE(view->Marker(second)->gameObject()->ActiveSelf());
}

// Neither an orbling nor a frame is needed for the tap: the target comes from the battle's region,
// not from where the marker sits.
TEST_F(AttackMarkers, ATapFliesToTheAttackedRegionsMiddleAtZoomZero) {
    auto battle = Attack("BB-2");
    view->BattlesChanged({battle});
    presentation->calls.clear();
    view->Marker(battle)->Click();
    const glm::vec3 m = Region("BB-2")->MiddlePosition();
    ASSERT_FALSE(presentation->calls.empty());
    // The fake records the call as text with two decimals, so the expected point has to be
    // formatted the same way. The last 0 is the zoom.
    EXPECT_EQ(presentation->calls.back(), fmt::format("ShowPoint {:.2f} {:.2f} {:.2f} 0", m.x, m.y, m.z));
}
