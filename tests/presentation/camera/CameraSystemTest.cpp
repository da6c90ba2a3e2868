#include <cctype>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "CameraFixture.h"
#include "engine/assets/Assets.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "framework/GlobalUtils/CanvasAdapterPoint.h"

namespace CameraTest {

TEST_F(CameraFixture, BandIsTheFirstWhoseZoomValueIsAboveTheZoomElseTheLast) {
    Boot();
    struct Case { float zoom; const char* band; } cases[] = {
        {0.0f, "Near"}, {0.29f, "Near"}, {0.3f, "Middle"}, {0.59f, "Middle"}, {0.6f, "Far"}, {1.0f, "Far"}, {1.5f, "Far"}};
    for (const auto& c : cases) EXPECT_EQ(states->GetState(c.zoom)->Name(), c.band) << c.zoom;
}

TEST_F(CameraFixture, CrossingABandBoundRaisesOneStateChangeAtTheNextStep) {
    movement->SetCurrentZoom(0.59f);
    std::vector<std::string> seen;
    states->OnStateChanged += [&](CameraState& s) { seen.push_back(s.Name()); };
    Boot();
    ASSERT_EQ(seen, (std::vector<std::string>{"Middle"}));  // the initial announcement
    Frames(5);
    EXPECT_EQ(seen.size(), 1u);
    movement->SetCurrentZoom(0.61f);
    movement->SetTargetZoom(0.61f);
    Frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"Middle", "Far"}));
    Frames(5);
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(CameraFixture, YawWrapsAndPitchClamps) {
    Boot();
    struct Case { glm::vec2 in, out; } cases[] = {
        {{0, 370}, {0, 10}}, {{0, -10}, {0, 350}}, {{120, 0}, {90, 0}}, {{-95, 720}, {-90, 0}}};
    for (const auto& c : cases) {
        movement->SetCurrentAngle(c.in);
        Frame();
        EXPECT_NEAR(movement->CurrentAngle().x, c.out.x, 1e-3f) << c.in.x << "," << c.in.y;
        EXPECT_NEAR(movement->CurrentAngle().y, c.out.y, 1e-3f) << c.in.x << "," << c.in.y;
    }
}

TEST_F(CameraFixture, RigOrbitsThePlanetAtItsStartDistanceAndLooksAtIt) {
    Boot();
    movement->SetCurrentAngle({30, 120});
    Frame();
    glm::vec3 p = rig->transform().Position();
    EXPECT_NEAR(glm::length(p), 15.0f, 1e-3f);
    glm::vec3 toCentre = glm::normalize(-p);
    EXPECT_GT(glm::dot(rig->transform().Forward(), toCentre), 0.9999f);
    EXPECT_GT(p.y, 0.0f);  // a positive pitch looks down from above
}

TEST_F(CameraFixture, AReleasedDragKeepsTurningAndDecays) {
    Boot();
    Engine::Input::InjectPointerMove({270, 480});
    Frame();
    Press({270, 480});
    Engine::Input::InjectPointerDown(0, {270, 480});
    Frame();
    Engine::Input::InjectPointerMove({280, 480});
    Frame();
    glm::vec2 drag = movement->MouseVector();
    ASSERT_LT(drag.x, 0.0f);  // a drag to the right runs along the rig's -x
    Engine::Input::InjectPointerUp(0, {280, 480});
    Engine::PointerEventData e;
    e.position = {280, 480};
    input->PointerUp(e);
    EXPECT_EQ(movement->MouseVector(), drag);  // the last step's drag carries on
    float yaw = movement->CurrentAngle().y;
    Frame();
    EXPECT_NEAR(movement->MouseVector().x, drag.x * (1.0f - 3.0f * 0.02f), 1e-5f);
    EXPECT_NE(movement->CurrentAngle().y, yaw);  // still turning
}

TEST_F(CameraFixture, ZoomButtonsMoveTheTargetAndTheNextStepClamps) {
    Boot();
    movement->SetTargetZoom(0.9f);
    int zooms = 0;
    movement->OnZoom += [&] { ++zooms; };
    movement->ZoomPlus(0.2f);
    EXPECT_FLOAT_EQ(movement->TargetZoom(), 1.1f);
    Frame();
    EXPECT_FLOAT_EQ(movement->TargetZoom(), 1.0f);
    EXPECT_EQ(zooms, 1);
}

TEST_F(CameraFixture, AFlightFrom350ToAPointAt10TurnsForwardThrough360) {
    Boot();
    movement->SetCurrentAngle({0, 350});
    Frame();
    // The point whose camera yaw is 10 degrees.
    glm::vec3 point = glm::angleAxis(glm::radians(10.0f), glm::vec3(0, 1, 0)) * glm::vec3(0, 0, -5);
    ASSERT_NEAR(animation->AnglesFor(point).y, 10.0f, 1e-3f);
    bool done = false;
    float turned = 0.0f, last = movement->CurrentAngle().y;
    animation->ShowPoint(point, -1.0f, [&] { done = true; });
    for (int i = 0; i < 400 && !done; ++i) {
        if (i > 0) Frame();
        float now = movement->CurrentAngle().y;
        float step = now - last;
        if (step < -180.0f) step += 360.0f;  // the movement wraps 360+ back to 0+
        EXPECT_GE(step, -1e-3f) << "the flight turned back at frame " << i;
        turned += step;
        last = now;
    }
    Frame();
    EXPECT_TRUE(done);
    EXPECT_NEAR(movement->CurrentAngle().y, 10.0f, 1e-3f);
    EXPECT_NEAR(turned, 20.0f, 0.05f);
}

TEST_F(CameraFixture, APressStopsAFlightAndItsCallbackNeverRuns) {
    Boot();
    bool done = false;
    animation->ShowPoint(glm::vec3(5, 0, 0), 0.2f, [&] { done = true; });
    Frames(3);
    ASSERT_TRUE(animation->IsFlying());
    Press();
    EXPECT_FALSE(animation->IsFlying());
    Engine::PointerEventData up;
    up.position = {270, 480};
    input->PointerUp(up);
    Frames(300);
    EXPECT_FALSE(done);
    EXPECT_GT(std::abs(movement->CurrentAngle().y - animation->AnglesFor(glm::vec3(5, 0, 0)).y), 5.0f);
}

TEST_F(CameraFixture, AZoomButtonAlsoStopsFlights) {
    Boot();
    bool done = false;
    animation->Zoom(1.0f, [&] { done = true; });
    Frame();
    movement->ZoomMinus(0.1f);
    Frames(200);
    EXPECT_FALSE(done);
    EXPECT_FALSE(animation->IsFlying());
}

TEST_F(CameraFixture, AZoomFlightEasesTheTargetAndCallsBack) {
    Boot();
    bool done = false;
    animation->Zoom(0.8f, [&] { done = true; });
    Frames(400);
    EXPECT_TRUE(done);
    EXPECT_NEAR(movement->TargetZoom(), 0.8f, 0.01f);
    EXPECT_NEAR(movement->Zoom(), 0.8f, 0.01f);
}

// The decided end state: the camera on the ray from the planet's centre through the point,
// also for a moved and turned planet and at the poles, with a usable up vector.
TEST_F(CameraFixture, APointFlightEndsWithTheCameraOnTheRayThroughThePoint) {
    Boot();
    struct Case { glm::vec3 planetPosition; float planetYaw; glm::vec3 localPoint; } cases[] = {
        {{0, 0, 0}, 0, {5, 0, 0}},
        {{0, 0, 0}, 0, {-3, 4, 0}},
        {{0, 0, 0}, 0, {0, 5, 0}},
        {{0, 0, 0}, 0, {0, -5, 0}},
        {{0, 0, 0}, 0, {0.0f, 3.0f, -4.0f}},
        {{2, 1, -1}, 70, {4, 3, 0}},
    };
    for (const auto& c : cases) {
        planet->transform().SetPosition(c.planetPosition);
        planet->transform().SetRotation(glm::angleAxis(glm::radians(c.planetYaw), glm::vec3(0, 1, 0)));
        bool done = false;
        animation->ShowPoint(c.localPoint, -1.0f, [&] { done = true; });
        for (int i = 0; i < 600 && !done; ++i) Frame();
        Frame();
        ASSERT_TRUE(done);
        glm::vec3 world = planet->transform().TransformPoint(c.localPoint);
        glm::vec3 wanted = glm::normalize(world - c.planetPosition);
        glm::vec3 fromCentre = glm::normalize(rig->transform().Position() - c.planetPosition);
        EXPECT_GT(glm::dot(fromCentre, wanted), 0.99999f) << c.localPoint.x << "," << c.localPoint.y << "," << c.localPoint.z;
        glm::vec3 up = rig->transform().Up();
        EXPECT_TRUE(std::isfinite(up.x) && std::isfinite(up.y) && std::isfinite(up.z));
        EXPECT_NEAR(glm::length(up), 1.0f, 1e-4f);
        EXPECT_LT(std::abs(glm::dot(up, rig->transform().Forward())), 1e-4f);
    }
}

TEST_F(CameraFixture, ShowPointWithNegativeZoomStopsAnEarlierZoomFlight) {
    Boot();
    animation->Zoom(1.0f);
    Frames(3);
    float written = movement->TargetZoom();
    animation->ShowPoint(glm::vec3(0, 0, -5), -1.0f);
    Frames(300);
    EXPECT_FLOAT_EQ(movement->TargetZoom(), written);
}

// V is read in the fixed step; a press is seen exactly once however the frames and
// fixed steps fall.
TEST_F(CameraFixture, TheViewKeyIsLatchedPerFrame) {
    Boot();
    struct Case { float pressFrame; float next; } cases[] = {{0.005f, 0.02f}, {0.06f, 0.06f}, {0.02f, 0.02f}};
    bool ortho = camera->Orthographic();
    for (const auto& c : cases) {
        Engine::Input::InjectKeyDown(Engine::KeyCode::V);
        Frame(c.pressFrame);
        Engine::Input::InjectKeyUp(Engine::KeyCode::V);
        Frame(c.next);
        Frame(c.next);
        ortho = !ortho;
        EXPECT_EQ(camera->Orthographic(), ortho) << c.pressFrame;
    }
}

TEST_F(CameraFixture, TheViewKeyWorksWhileInputIsLocked) {
    Boot();
    input->SetLock(true);
    Engine::Input::InjectKeyDown(Engine::KeyCode::V);
    Frame();
    EXPECT_TRUE(camera->Orthographic());
}

TEST_F(CameraFixture, OrthographicSizeFollowsItsCurveAndTheDrawnRigIsInterpolated) {
    Boot();
    movement->SetCurrentZoom(0.5f);
    movement->SetTargetZoom(0.5f);
    Frame();
    EXPECT_NEAR(camera->OrthographicSize(), 5.0f, 1e-4f);
    // Half a step after a turn the rig is drawn halfway between the two step poses.
    movement->SetCurrentAngle({0, 0});
    Frame();
    glm::vec3 a = rig->transform().Position();
    movement->SetCurrentAngle({0, 10});
    Frame(0.03f);  // one step and half a step left over
    glm::vec3 drawn = rig->transform().Position();
    glm::vec3 b = glm::angleAxis(glm::radians(10.0f), glm::vec3(0, 1, 0)) * glm::vec3(0, 0, -15);
    EXPECT_LT(glm::distance(drawn, glm::mix(a, b, 0.5f)), 1e-3f);
    Frame(0.01f);  // reaches the step pose
    EXPECT_LT(glm::distance(rig->transform().Position(), b), 1e-3f);
}

TEST_F(CameraFixture, PlanetVolumeIsStoredOnlyWhenItChanges) {
    Boot();
    Frames(10);
    EXPECT_EQ(sound->Stores(), 1);
    EXPECT_FLOAT_EQ(sound->PlanetVolume(), 1.0f);
    movement->SetCurrentZoom(0.5f);
    movement->SetTargetZoom(0.5f);
    Frame();
    EXPECT_EQ(sound->Stores(), 2);
    EXPECT_FLOAT_EQ(sound->PlanetVolume(), 0.6f);
    Frames(10);
    EXPECT_EQ(sound->Stores(), 2);
    sound->SetPlanetMultiplier(0.0f);
    Frame();
    EXPECT_FLOAT_EQ(sound->PlanetVolume(), 0.0f);
}

// The anchor alignment measures from a point that turns with the rig: however the rig is
// turned, the same pitch correction keeps the planet lined up with the on-screen anchor.
TEST_F(CameraFixture, TheAnchorAlignmentTurnsWithTheRig) {
    auto curves = std::make_shared<CameraCurveParameters>();
    curves->FOVCurve = Engine::AnimationCurve::Constant(30);
    curves->YRotationOffsetCurve = Engine::AnimationCurve::Constant(1);
    parameters->SetCurves({curves, curves, curves, curves, curves});
    auto* anchorObject = runtime.CreateObject("Anchor");
    anchorObject->transform().SetPosition({270, 330, 0});  // screen pixels, above the centre
    anchorObject->AddComponent<CanvasAdapterPoint>();
    planet->transform().SetLocalScale(glm::vec3(5.0f));  // its radius: the anchor's depth is the near surface
    cameraObject->transform().SetLocalPosition({0, 0.5f, 0});
    movement->SetCurrentZoom(0.2f);
    Boot();
    auto* start = movement->StartAdapterPoint();
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->transform().Parent(), &rig->transform());
    EXPECT_LT(glm::distance(start->transform().Position(), camera->transform().Position()), 1e-5f);

    struct Pose { glm::vec2 angles; float offset = 0; glm::vec2 focus{0.0f}; };
    std::vector<Pose> poses{{{0, 0}}, {{35, 140}}, {{-60, 300}}};
    for (auto& pose : poses) {
        movement->SetCurrentAngle(pose.angles);
        Frames(150);
        pose.offset = movement->YRotationOffset();
        // The start point stays where the camera was, in the rig's own space.
        EXPECT_LT(glm::distance(start->transform().Position(), rig->transform().TransformPoint({0, 0.5f, 0})), 1e-4f);
        // The planet point on the uncorrected axis: where the pose asked the camera to look.
        glm::quat asked = glm::angleAxis(glm::radians(pose.angles.y), glm::vec3(0, 1, 0)) *
                          glm::angleAxis(glm::radians(pose.angles.x), glm::vec3(1, 0, 0));
        pose.focus = glm::vec2(camera->WorldToScreenPoint(asked * glm::vec3(0, 0, -5)));
    }
    EXPECT_LT(poses[0].offset, -1.0f);  // the anchor above the centre lifts the view
    for (const auto& pose : poses) {
        EXPECT_NEAR(pose.offset, poses[0].offset, 1e-3f) << pose.angles.x << "," << pose.angles.y;
        EXPECT_LT(glm::distance(pose.focus, poses[0].focus), 0.5f) << pose.angles.x << "," << pose.angles.y;
    }
    EXPECT_LT(poses[0].focus.y, 480.0f);  // drawn above the centre, toward the anchor
}

namespace {
struct Pickable : Engine::Component {};
}  // namespace

// Along the centre ray: a plain box first, then two pickable balls; the nearer ball lies
// beside the ray, where only the swept sphere reaches it.
TEST_F(CameraFixture, TheSphereRayPicksTheNearestHitCarryingTheType) {
    Boot();
    Engine::Input::InjectPointerMove({270, 480});
    Frame();
    auto ball = [&](const char* name, glm::vec3 at, float radius) {
        auto* o = runtime.CreateObject(name);
        o->transform().SetPosition(at);
        o->AddComponent<Engine::SphereCollider>()->SetRadius(radius);
        return o->AddComponent<Pickable>();
    };
    auto* far = ball("far", {0, 0, -6}, 0.5f);
    auto* near = ball("near", {0.35f, 0, -9}, 0.2f);
    auto* box = runtime.CreateObject("box");
    box->transform().SetPosition({0, 0, -12});
    box->AddComponent<Engine::BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
    // The ray alone misses the near ball; the sphere around it touches it.
    EXPECT_EQ(raycast->GetObjectByScreenPoint<Pickable>({270, 480}, true).second, far);
    auto [hit, picked] = raycast->GetObjectBySphereRay<Pickable>(glm::vec3(0.0f), 0.3f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(picked, near);
    // Without the near ball the next one behind the box answers; a thin sphere past both finds nothing.
    runtime.DestroyImmediate(near->gameObject());
    EXPECT_EQ(raycast->GetObjectBySphereRay<Pickable>(glm::vec3(0.0f), 0.3f).second, far);
    EXPECT_FALSE(raycast->GetObjectBySphereRay<Pickable>(glm::vec3(0, 200, 0), 0.05f).first);
    raycast->Lock = true;
    EXPECT_FALSE(raycast->GetObjectBySphereRay<Pickable>(glm::vec3(0.0f), 0.3f).first);
}

namespace {
class StepProbe : public Engine::Object, public ICameraComponentInit, public ICameraComponentUpdate {
public:
    StepProbe(std::vector<std::string>& log, std::string name) : _log(log), _name(std::move(name)) {}
    void Init(CameraController&) override { _log.push_back("init " + _name); }
    void Step(float delta, CameraController&) override { _log.push_back("step " + _name + (delta == 0.02f ? "" : " odd")); }

private:
    std::vector<std::string>& _log;
    std::string _name;
};
}  // namespace

// The camera host shares the entity hosts' lifecycle but steps with the fixed loop.
TEST_F(CameraFixture, ComponentsInitInListOrderAndStepOncePerFixedStep) {
    std::vector<std::string> log;
    auto a = std::make_shared<StepProbe>(log, "a");
    controller->AddEntityComponent(a);
    controller->AddEntityComponent(std::make_shared<StepProbe>(log, "b"));
    controller->AddEntityComponent(a);  // listed twice
    Frame();
    EXPECT_TRUE(log.empty()) << "nothing before the boot turn";
    controller->Initialize(*systems);
    EXPECT_EQ(log, (std::vector<std::string>{"init a", "init b", "init a"}));
    EXPECT_EQ(controller->GlobalSystems(), systems);
    log.clear();
    Frame(0.05f);  // two fixed steps
    EXPECT_EQ(log, (std::vector<std::string>{"step a", "step b", "step a", "step b"}));
}

TEST(CameraStatesAsset, BandsLoadSortedAndEveryNameUsedExists) {
    Engine::Assets::SetRoot(std::getenv("ORB_ASSETS"));
    Engine::Assets::ClearCache();
    auto bands = CameraStateHandlerComponent::LoadStates();
    ASSERT_GE(bands.size(), 3u);
    for (size_t i = 1; i < bands.size(); ++i) EXPECT_LT(bands[i - 1]->ZoomValue(), bands[i]->ZoomValue());
    EXPECT_GE(bands.back()->ZoomValue(), 1.0f);  // the farthest zoom has a band of its own
    std::set<std::string> names;
    for (const auto& b : bands) names.insert(b->Name());
    // Every band name written in an authored list anywhere in the assets.
    std::vector<std::string> used;
    std::function<void(const Engine::Json&)> walk = [&](const Engine::Json& j) {
        if (j.is_object()) {
            for (auto& [k, v] : j.items()) {
                // Band names are authored in fields named after them: "...cameraState(s)" or "...LodLevels", any case.
                auto endsWith = [&](const std::string& suffix) {
                    if (k.size() < suffix.size()) return false;
                    for (size_t i = 0; i < suffix.size(); ++i)
                        if (std::tolower((unsigned char)k[k.size() - suffix.size() + i]) != suffix[i]) return false;
                    return true;
                };
                if (endsWith("camerastate") || endsWith("camerastates") || endsWith("lodlevels")) {
                    if (v.is_string()) used.push_back(v.get<std::string>());
                    if (v.is_array())
                        for (const auto& s : v)
                            if (s.is_string()) used.push_back(s.get<std::string>());
                }
                walk(v);
            }
        } else if (j.is_array()) {
            for (const auto& v : j) walk(v);
        }
    };
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Engine::Assets::Root())) {
        if (entry.path().extension() != ".json" || entry.path().string().find("/Planets/") != std::string::npos) continue;
        std::ifstream in(entry.path());
        auto j = Engine::Json::parse(in, nullptr, false);
        if (!j.is_discarded()) walk(j);
    }
    EXPECT_FALSE(used.empty());  // the drag gate names its band
    for (const auto& name : used) EXPECT_TRUE(names.count(name)) << "unknown camera band '" << name << "'";
}

namespace {
// Zoom buttons that keep the callbacks the camera gives them.
class RecordedZoomButtons : public Engine::Component, public IZoomPanel {
public:
    void SetPlusCallback(std::function<void(float)> callback) override { plus = std::move(callback); }
    void SetMinusCallback(std::function<void(float)> callback) override { minus = std::move(callback); }
    std::function<void(float)> plus, minus;
};
}  // namespace

TEST_F(CameraFixture, TheZoomPanelsButtonsMoveTheTargetZoomByTheirStep) {
    auto* buttons = runtime.CreateObject("ZoomPanel")->AddComponent<RecordedZoomButtons>();
    movement->SetZoomPanel(buttons);
    Boot();
    ASSERT_TRUE(buttons->plus && buttons->minus);
    movement->SetTargetZoom(0.5f);
    int zooms = 0;
    movement->OnZoom += [&] { ++zooms; };
    buttons->minus(0.1f);
    EXPECT_FLOAT_EQ(movement->TargetZoom(), 0.4f);
    buttons->plus(0.25f);
    EXPECT_FLOAT_EQ(movement->TargetZoom(), 0.65f);
    EXPECT_EQ(zooms, 2);
}

}  // namespace CameraTest
