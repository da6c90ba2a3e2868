// The strike's targeting on the test planet (regions on the equator every 30 degrees from
// -60; BB-1 at longitude 0 faces the camera): the crosshair's place, its picks on release,
// the re-centre after a release that picks nothing new, the label and the power text, and
// the approved strike's cut-scene.
#include <filesystem>

#include "../../gameplay/GameplayFixture.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/WorldText.h"
#include "framework/InputSystem/InputSystem.h"
#include "presentation/CameraSystem/CameraRaycastComponent.h"
#include "presentation/Planet/CountryBorderGroup.h"
#include "presentation/Planet/NukeVisual.h"

namespace StrikeTest {

using namespace GameplayTest;
using TQ::Gameplay::Planet::NukeVisual;

// The offset is scaled by screen height / 1920 and added to the screen's middle; the width only
// sets the middle. At 1080x2400 the scale is 1.25, so y is 1200 + 100 * 1.25 = 1325. At 540x960 it
// is 0.5: x is 270 - 20 = 250, y is 480 + 100 = 580, and z is scaled too, from 10 to 5.
TEST(StrikeCrosshair, OffsetIsInPixelsOfAReferenceScreen1920High) {
    struct Case {
        glm::vec2 screen;
        glm::vec3 offset;
        glm::vec3 point;
    };
    const std::vector<Case> cases = {
        {{1080, 2400}, {0, 100, 0}, {540, 1325, 0}},
        {{1080, 1920}, {0, 100, 0}, {540, 1060, 0}},
        {{540, 960}, {-40, 200, 10}, {250, 580, 5}},
    };
    for (const auto& c : cases) {
        NukeVisual visual;
        visual.SetOffset(c.offset);
        glm::vec3 p = visual.CrosshairPoint(c.screen.x, c.screen.y);
        EXPECT_NEAR(glm::distance(p, c.point), 0.0f, 1e-3f) << c.screen.y;
    }
}

// Stands in for the strike panel and keeps the power texts in the order they were set, so a test
// can read the latest with back(). It has no buttons, so approval and cancelling are driven by
// calling the visual directly.
class RecordingNukePanel : public Engine::Component, public TQ::Gameplay::Services::INukePanel {
public:
    bool IsShown() const override { return true; }
    void SetShown(bool) override {}
    Engine::Button* ApproveButton() const override { return nullptr; }
    Engine::Button* CancelButton() const override { return nullptr; }
    void SetRegionPowerText(const std::string& power) override { powers.push_back(power); }
    std::vector<std::string> powers;
};

class StrikeTargeting : public GameplayFixture {
protected:
    // The order matters: the folders are linked and the asset root set before Build, the parts are
    // wired in beforeInit, and the borders are tagged afterwards, once the planet has them.
    void SetUp() override {
        GameplayFixture::SetUp();
        // The gameplay tests' planet and tables.
        const auto fixtures = std::filesystem::path(ORB_TEST_DATA) / ".." / ".." / "gameplay" / "fixtures";
        // Links the shared folders into this test's own temporary root instead of copying them.
        // The source path is made absolute because a relative link target would be resolved from
        // the link's own directory.
        for (const char* folder : {"Planets", "Balance", "CountrySettings"})
            std::filesystem::create_directory_symlink(std::filesystem::absolute(fixtures / folder), root.Path() / folder);
        Engine::Assets::SetRoot(root.Path());
        Engine::Assets::ClearCache();
        Engine::Input::SetScreenSize({540, 960});
        // Fills input, visual, panel, cameraObject and raycast, which are null until this has run.
        beforeInit = [this] {
            input = runtime->CreateObject("InputSystem")->AddComponent<InputSystem>();
            auto added = std::make_shared<NukeVisual>();
            // The cut-scene path is set before the visual joins the planet. The same path must
            // come back in the StartCutscene call that the approval test compares.
            added->SetNukeCutscene({"Gameplay/Cutscenes/Nuke"});
            visual = planet->Add(added);
            panel = runtime->CreateObject("NukePanel")->AddComponent<RecordingNukePanel>();
            visual->SetNukePanel(panel);
            cameraObject = runtime->CreateObject("Camera");
            cameraObject->transform().SetPosition({0, 0, 20});
            cameraObject->transform().LookAt({0, 0, 0});
            raycast = std::make_shared<TQ::Gameplay::CameraSystem::CameraRaycastComponent>();
            raycast->SetCamera(cameraObject->AddComponent<Engine::Camera>());
            // The visual gets a plain pointer, while the fixture's shared_ptr keeps the raycast
            // alive. Resetting that member during a test would leave the pointer dangling.
            visual->SetCameraRaycast(raycast.get());
        };
        Build();
        for (auto* border : planet->CountryBorders) {
            auto* group = border->Object()->AddComponent<TQ::Gameplay::Planet::CountryBorderGroup>();
            // Both keys are copied from the border itself, so a group and its border name the same
            // region and country.
            group->REGION_KEY = border->Key();
            group->COUNTRY_KEY = border->CountryKey();
        }
        runtime->Step(0.02f);
        // AA becomes the player's country, which makes AA-1 an own region and the BB and CC
        // regions foreign ones.
        Approve("AA");
    }
    // Gives "none" when nothing is selected, so tests can compare strings without a null check.
    std::string Selected() const { return countryHandler->SelectedRegion() ? countryHandler->SelectedRegion()->Key() : "none"; }
    // Compares the whole recorded text, arguments included: "SkipOffset false" does not count
    // towards "SkipOffset true".
    int Count(const std::string& call) const {
        return int(std::count(presentation->calls.begin(), presentation->calls.end(), call));
    }
    // A drag of the planet ends with the finger up: the pick runs on release.
    void Release() { input->PointerUp(Engine::PointerEventData{}); }
    void Press() {
        Engine::PointerEventData e;
        input->PointerDown(e);
    }

    TestSupport::TempDir root{"strike-targeting"};
    Engine::GameObject* cameraObject = nullptr;
    InputSystem* input = nullptr;
    NukeVisual* visual = nullptr;
    RecordingNukePanel* panel = nullptr;
    std::shared_ptr<TQ::Gameplay::CameraSystem::CameraRaycastComponent> raycast;
};

// Entering the mode picks at once, without a release. As this is a new pick, no return of the
// camera is left pending.
TEST_F(StrikeTargeting, EnteringTheSelectionPicksTheRegionUnderTheCrosshair) {
    Region("BB-1")->SetExplored(true);
    // Drops what the set-up recorded, so the counts of 1 below belong to this entry alone.
    presentation->calls.clear();
    visual->NukeSelectionChanged(true);
    EXPECT_TRUE(visual->NukeMode());
    EXPECT_EQ(Selected(), "BB-1");
    EXPECT_EQ(Count("Orthographic false"), 1);
    EXPECT_EQ(Count("SkipOffset true"), 1);
    EXPECT_EQ(Count("Zoom 0.3 0"), 1);
    EXPECT_EQ(visual->LabelText(), Country("BB")->Name());
    ASSERT_FALSE(panel->powers.empty());
    // The real army power is shown only because the region was marked explored above; the next
    // test covers the unexplored case.
    EXPECT_EQ(panel->powers.back(), std::to_string(Region("BB-1")->ArmyPower()));
    EXPECT_FALSE(visual->RecentrePending());
}

// The texts follow the country handler's selection directly: between the changes there is neither
// a release nor an Update. An unexplored region hides its power behind question marks, and an own
// region gets a fixed label in place of its country's name.
TEST_F(StrikeTargeting, LabelsForUnexploredDeselectedAndOwnRegions) {
    Region("BB-1")->SetExplored(false);
    visual->NukeSelectionChanged(true);
    EXPECT_EQ(panel->powers.back(), "???");
    countryHandler->Deselect();
    EXPECT_EQ(panel->powers.back(), "0");
    EXPECT_EQ(visual->LabelText(), "NO SELECTED!");
    countryHandler->SelectCountryAndRegion("AA", "AA-1");
    EXPECT_EQ(visual->LabelText(), "PLAYER COUNTRY!");
}

TEST_F(StrikeTargeting, AReleaseOnTheSameRegionBringsTheCameraBackHalfASecondLater) {
    visual->NukeSelectionChanged(true);
    ASSERT_EQ(Selected(), "BB-1");
    // The entry itself records a "SkipOffset true", so the list is emptied to count only the one
    // made by the return.
    presentation->calls.clear();
    Press();
    Release();
    EXPECT_TRUE(visual->RecentrePending());
    // 0.4 s is still short of the delay. The further 0.1 s brings the sum to 0.5 s, which is
    // enough to fire the return.
    visual->Update(0.4f, *planet);
    EXPECT_EQ(Count("SkipOffset true"), 0);
    visual->Update(0.1f, *planet);
    EXPECT_FALSE(visual->RecentrePending());
    EXPECT_EQ(Count("SkipOffset true"), 1);
    EXPECT_EQ(Selected(), "BB-1");

    // A press within the half second cancels the return.
    Release();
    visual->Update(0.3f, *planet);
    Press();
    EXPECT_FALSE(visual->RecentrePending());
    // Far longer than the delay, so a return that had merely been postponed by the press would
    // show up as a second call.
    visual->Update(1.0f, *planet);
    EXPECT_EQ(Count("SkipOffset true"), 1);
}

// A release compares the region under the crosshair with the last pick, not with the current
// selection. Deselecting therefore does not make BB-1 count as new, and the return has to select
// it again.
TEST_F(StrikeTargeting, TheReturnEndsOnTheLastPickWhateverWasSelectedMeanwhile) {
    visual->NukeSelectionChanged(true);
    ASSERT_EQ(Selected(), "BB-1");
    struct Case {
        const char* name;
        std::function<void()> meanwhile;
    };
    const std::vector<Case> cases = {
        {"still selected", [] {}},
        {"deselected", [this] { countryHandler->Deselect(); }},
    };
    // The cases share one fixture: each return leaves BB-1 selected, which is the starting state
    // the next case relies on.
    for (const auto& c : cases) {
        c.meanwhile();
        // The crosshair still lies on BB-1, the last pick: no new pick, a return instead.
        Release();
        ASSERT_TRUE(visual->RecentrePending()) << c.name;
        visual->Update(0.5f, *planet);
        EXPECT_EQ(Selected(), "BB-1") << c.name;
    }
    // Another region picked by hand meanwhile is the last pick: the release picks BB-1 at once.
    countryHandler->SelectCountryAndRegion("CC", "CC-1");
    Release();
    // A new pick takes effect on the release itself, so no Update is needed before the selection
    // is checked.
    EXPECT_FALSE(visual->RecentrePending());
    EXPECT_EQ(Selected(), "BB-1");
}

// Approval swaps targeting for the cut-scene, and the visual stays in that state until the
// callback handed to the cut-scene service is called. Until then neither a selection change nor a
// release has an effect.
TEST_F(StrikeTargeting, AnApprovedStrikePlaysItsCutsceneAndIgnoresSelectionUntilItEnds) {
    visual->NukeSelectionChanged(true);
    visual->NukeApproved(Country("BB"), Region("BB-1"));
    EXPECT_FALSE(visual->NukeMode());
    EXPECT_TRUE(visual->InCutscene());
    ASSERT_EQ(cutscenes->calls, (std::vector<std::string>{"StartCutscene Gameplay/Cutscenes/Nuke 0 1"}));
    // The strike controller leaves the selection right after the approval: ignored.
    visual->NukeSelectionChanged(false);
    visual->NukeSelectionChanged(true);
    EXPECT_TRUE(visual->InCutscene());
    EXPECT_FALSE(visual->NukeMode());
    Release();
    EXPECT_FALSE(visual->RecentrePending());

    ASSERT_EQ(cutscenes->cutsceneCallbacks.size(), 1u);
    // The fake service plays nothing; calling the stored callback is what ends the cut-scene here.
    cutscenes->cutsceneCallbacks[0]();
    EXPECT_FALSE(visual->InCutscene());
    // The "true" sent during the cut-scene was dropped, not kept for later, so targeting does not
    // resume by itself.
    EXPECT_FALSE(visual->NukeMode());
    // Targeting again works as before: the crosshair still lies on the last pick, so the
    // camera returns to it.
    countryHandler->Deselect();
    visual->NukeSelectionChanged(true);
    EXPECT_TRUE(visual->NukeMode());
    // Lets the half-second return run out; it is this return that selects BB-1 again after the
    // Deselect.
    visual->Update(0.5f, *planet);
    EXPECT_EQ(Selected(), "BB-1");
}

TEST_F(StrikeTargeting, TheWorldLabelStandsOverEachPickFacingTheCameraWhileTargeting) {
    auto* text = runtime->CreateObject("NukeLabel")->AddComponent<Engine::WorldText>();
    visual->SetCountryText(text);
    // Starts hidden, so the label can be active later only if the visual switched it on.
    text->gameObject()->SetActive(false);
    Engine::Camera* camera = cameraObject->GetComponent<Engine::Camera>();
    // Checks the label against the region with the given key. An ASSERT in here leaves only the
    // lambda, and the test goes on after it.
    auto standsOver = [&](const std::string& key) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(text->gameObject()->ActiveSelf());
        EXPECT_EQ(text->Text(), countryHandler->GetCountryByRegion(Region(key))->Name());
        const glm::vec3 label = text->transform().Position();
        // The middle is given in the planet's own space and has to be brought into world space
        // before it is compared with the label.
        const glm::vec3 middle = planet->transform().TransformPoint(Region(key)->MiddlePosition());
        EXPECT_LT(glm::distance(label, middle), 1.0f);
        // In front of the planet, above the middle on the screen (rows grow downwards),
        // turned like the camera.
        const glm::vec3 eye = cameraObject->transform().Position();
        EXPECT_LT(glm::distance(label, eye), glm::distance(middle, eye));
        EXPECT_LT(camera->WorldToScreenPoint(label).y, camera->WorldToScreenPoint(middle).y - 10.0f);
        // A quaternion and its negative are the same rotation, so the absolute value of the dot
        // product is compared with 1.
        EXPECT_NEAR(std::abs(glm::dot(text->transform().Rotation(), cameraObject->transform().Rotation())), 1.0f, 1e-5f);
    };
    visual->NukeSelectionChanged(true);
    ASSERT_EQ(Selected(), "BB-1");
    standsOver("BB-1");
    const glm::vec3 first = text->transform().Position();

    // The planet turned under the crosshair: the next release picks another region, and the
    // label follows the pick and the camera.
    cameraObject->transform().SetPosition({20.0f * std::sin(glm::radians(30.0f)), 0, 20.0f * std::cos(glm::radians(30.0f))});
    // The camera now stands at about (10, 0, 17.3), still 20 from the centre but 30 degrees round,
    // which is one step between regions.
    cameraObject->transform().LookAt({0, 0, 0});
    Press();
    Release();
    ASSERT_NE(Selected(), "BB-1");
    const std::string second = Selected();
    // One short frame lets the label take up the moved camera's rotation and place before it is
    // checked.
    visual->Update(0.02f, *planet);
    standsOver(second);
    EXPECT_GT(glm::distance(text->transform().Position(), first), 1.0f);

    // Gone when the strike is approved, and after the selection ends.
    visual->NukeApproved(countryHandler->GetCountryByRegion(Region(second)), Region(second));
    EXPECT_FALSE(text->gameObject()->ActiveSelf());
    cutscenes->cutsceneCallbacks.at(0)();
    // The end of the cut-scene does not bring the label back; only entering the selection again
    // does.
    EXPECT_FALSE(text->gameObject()->ActiveSelf());
    visual->NukeSelectionChanged(true);
    EXPECT_TRUE(text->gameObject()->ActiveSelf());
    visual->NukeSelectionChanged(false);
    EXPECT_FALSE(text->gameObject()->ActiveSelf());
}

// Covers both sides of the mode: a release before it was ever entered, and one after it was left.
TEST_F(StrikeTargeting, OutsideTheSelectionReleasesPickNothing) {
    const std::string before = Selected();
    Release();
    EXPECT_EQ(Selected(), before);
    EXPECT_FALSE(visual->RecentrePending());
    visual->NukeSelectionChanged(true);
    visual->NukeSelectionChanged(false);
    // With the selection emptied first, a pick made by the release would show as a key instead of
    // "none".
    countryHandler->Deselect();
    Release();
    EXPECT_EQ(Selected(), "none");
}

}  // namespace StrikeTest
