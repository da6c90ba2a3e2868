// The cut-scene runner on the camera rig: transition keys, time, camera curves and offsets,
// finish actions per scene, stops in the middle of a step, and the strike scene.
#include <gtest/gtest.h>

#include "CameraFixture.h"
#include "engine/core/TypeReflection.h"
#include "engine/scene/Template.h"
#include "presentation/Cutscenes/CutsceneSystem.h"
#include "presentation/Cutscenes/FightCutscene.h"
#include "presentation/Cutscenes/SurveyCutscene.h"
#include "presentation/Cutscenes/NukeCutscene.h"
#include "engine/render/LineRenderer.h"
#include "gameplay/Services/RecordingPresentation.h"
#include "engine/anim/Animator.h"

namespace CameraTest {

using namespace TQ::Gameplay::Cutscenes;

// A scene whose behaviour a test sets: its time, and what it does at its nth update.
class ScriptedCutscene : public Cutscene {
public:
    // The template's value stands unless InitializeCutscene receives arguments, whose first entry
    // then replaces it.
    float time = 1.0f;
    float zoom = 0.3f;
    int starts = 0, stops = 0, updates = 0;
    // One number drives both parts of the camera offset, so a test can see whether the zoom and
    // the rotation are cleared together.
    float zoomOffset = 0.0f;
    // At this update (1-based) the scene runs onUpdate.
    int actAt = 0;
    // Compared with the counter after it is raised, so the first update is 1 and the default actAt
    // of 0 does not fire.
    std::function<void(ScriptedCutscene&)> onUpdate;
    // Ends inside its own start (a fight with nothing to show).
    bool endAtStart = false;

    float Time() const override { return time; }
    float TargetZoom() const override { return zoom; }
    // The returned point is where a camera-lock flight goes. The first argument must hold exactly
    // a float: any_cast throws for a double or an int.
    glm::vec3 InitializeCutscene(const CutsceneObjects& arguments) override {
        if (!arguments.empty()) time = std::any_cast<float>(arguments[0]);
        return {0, 0, 5};
    }
    void StartCutscene() override {
        ++starts;
        // Ending here makes the runner handle a stop while it is still inside the scene's start.
        if (endAtStart) OnCutsceneEnd.Invoke(this);
    }
    void StopCutscene() override {
        ++stops;
        // Tests read the counters after a stop, so they rely on Destroy leaving the object in
        // place until the next Frame.
        runtime().Destroy(gameObject());
    }
    // Writes the offset at each update, even when it is 0, so with several running scenes the one
    // updated last decides the value.
    void UpdateCutscene(float, CustomCameraOffset& offset) override {
        ++updates;
        offset.ZoomOffset = zoomOffset;
        offset.PivotRotationOffset = glm::vec3(zoomOffset);
        if (updates == actAt && onUpdate) onUpdate(*this);
    }
    // The finish action receives this list. A test can therefore tell by the name which scene the
    // objects came from.
    CutsceneObjects GetObjects() override { return {Name}; }

    // Only these fields can be set from a template through this type. The counters, zoom and
    // onUpdate are set on the live object.
    static void Reflect(Engine::TypeBuilder<ScriptedCutscene>& t) {
        t.Field("time", &ScriptedCutscene::time)
            .Field("zoomOffset", &ScriptedCutscene::zoomOffset)
            .Field("endAtStart", &ScriptedCutscene::endAtStart);
    }
};
// The name must match the "$type" written by Scene, or the template cannot find this class.
ENGINE_TYPE(ScriptedCutscene, "Tests.Cutscenes.ScriptedCutscene", Cutscene);

// Builds a template in memory, so the runner's tests need no asset for their scenes and can choose
// time, offset and ending per call.
std::shared_ptr<const Engine::Template> Scene(const std::string& name, float time, float zoomOffset = 0.0f,
                                              bool endAtStart = false) {
    Engine::Json component = {{"$type", "Tests.Cutscenes.ScriptedCutscene"}, {"Name", name}, {"time", time},
                              {"zoomOffset", zoomOffset}, {"endAtStart", endAtStart}};
    return std::make_shared<const Engine::Template>(Engine::Json{{"name", name}, {"components", {component}}});
}

// Puts a CutsceneSystem among the camera's components and records each transition key in order.
// Tests drive it in two ways: Steps advances the runner alone, while Frame runs the whole runtime
// with flights and pending destruction.
class CutsceneSystemTest : public CameraFixture {
protected:
    void SetUp() override {
        CameraFixture::SetUp();
        cutscenes = std::make_shared<CutsceneSystem>();
        // The runner is listed before Boot so that it is there when the camera components are
        // initialised. The listener comes after it and records only what the tests cause.
        controller->AddEntityComponent(cutscenes);
        Boot();
        cutscenes->OnTransition().Add([this](const std::string& key, const auto&) { keys.push_back(key); });
    }
    // Returns the newest running scene, which is the last in the list, or null when nothing runs.
    // Scenes made here do not end in their start, so the last entry is the one just started.
    ScriptedCutscene* Start(const std::string& name, float time, CutsceneType type,
                            CutsceneSystem::FinishAction onFinish = nullptr, float zoomOffset = 0.0f) {
        auto objects = cutscenes->StartCutscene(Scene(name, time, zoomOffset), type, std::move(onFinish), {});
        auto running = cutscenes->Cutscenes();
        return running.empty() ? nullptr : dynamic_cast<ScriptedCutscene*>(running.back());
    }
    // Calls the runner directly, so camera flights stand still and destroyed scenes stay readable.
    // A quarter second is exact in binary: four steps add up to exactly 1.0.
    void Steps(int n, float delta = 0.25f) {
        for (int i = 0; i < n; ++i) cutscenes->Step(delta, *controller);
    }
    int Count(const std::string& key) const { return static_cast<int>(std::count(keys.begin(), keys.end(), key)); }

    std::shared_ptr<CutsceneSystem> cutscenes;
    std::vector<std::string> keys;
};

struct KeyCase {
    CutsceneType type;
    const char* start;
    const char* stop;
};

// The key is the scene's name with _start or _stop, and _animation is added for the ANIMATION
// type. Four steps make one second, past the scene's 0.5, and the stop must still be raised just
// once.
TEST_F(CutsceneSystemTest, RaisesStartAndStopKeysByType) {
    for (const KeyCase& c : {KeyCase{CutsceneType::CAMERA_LOCK, "fight_start", "fight_stop"},
                             KeyCase{CutsceneType::ANIMATION, "fight_start_animation", "fight_stop_animation"}}) {
        keys.clear();
        Start("fight", 0.5f, c.type);
        EXPECT_EQ(keys, std::vector<std::string>{c.start});
        Steps(4);
        EXPECT_EQ(keys, (std::vector<std::string>{c.start, c.stop}));
        EXPECT_TRUE(cutscenes->Cutscenes().empty());
    }
}

TEST_F(CutsceneSystemTest, NoTemplateRaisesEmptyAndStartsNothing) {
    EXPECT_EQ(cutscenes->TransitionKeys(), std::vector<std::string>{"empty"});
    // Both overloads are covered, a null shared pointer here and an empty TemplateRef below. Each
    // raises "empty" once, and the second call's callback fails the test if it runs.
    auto objects = cutscenes->StartCutscene(std::shared_ptr<const Engine::Template>(), CutsceneType::CAMERA_LOCK,
                                            nullptr, {});
    cutscenes->StartCutscene(Engine::TemplateRef{}, CutsceneType::ANIMATION, [] { FAIL(); }, {});
    EXPECT_TRUE(objects.empty());
    EXPECT_EQ(keys, (std::vector<std::string>{"empty", "empty"}));
    EXPECT_TRUE(cutscenes->Cutscenes().empty());
    // The first call asked for a camera lock, yet without a scene the curves must not change,
    // since no stop would follow to restore them.
    EXPECT_EQ(parameters->Type(), CameraParameterType::CLASSIC);
}

// A scene with no time still starts and is not stopped inside StartCutscene. The stop comes with
// the first step, and the three steps after it must not raise it again.
TEST_F(CutsceneSystemTest, ZeroTimeStopsAtTheFirstStepOnce) {
    ScriptedCutscene* scene = Start("nuke", 0.0f, CutsceneType::ANIMATION);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->starts, 1);
    Steps(1);
    EXPECT_EQ(Count("nuke_stop_animation"), 1);
    EXPECT_EQ(scene->stops, 1);
    Steps(3);
    EXPECT_EQ(Count("nuke_stop_animation"), 1);
}

// Steps does not move the flight, so the clock can run out while the camera is still on its way.
// Three steps make 0.75 s and leave the scene running; the fourth reaches 1.0 and stops it before
// it ever started.
TEST_F(CutsceneSystemTest, CameraLockTimeCountsFromTheFlightAndTheSceneStartsWhenItLands) {
    ScriptedCutscene* scene = Start("fight", 1.0f, CutsceneType::CAMERA_LOCK);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(parameters->Type(), CameraParameterType::CUTSCENE);
    EXPECT_EQ(scene->starts, 0);
    EXPECT_TRUE(animation->IsFlying());
    Steps(3);
    EXPECT_EQ(Count("fight_stop"), 0);
    Steps(1);
    EXPECT_EQ(Count("fight_stop"), 1);
    EXPECT_EQ(scene->starts, 0);
    // The flight lands after the stop: a stopped scene does not start.
    for (int i = 0; i < 300 && animation->IsFlying(); ++i) Frame();
    EXPECT_FALSE(animation->IsFlying());
    EXPECT_EQ(Count("fight_start"), 1);

    // With 100 seconds the flight lands long before the time is up, which shows that a landing
    // does start a scene that is still running.
    ScriptedCutscene* second = Start("fight", 100.0f, CutsceneType::CAMERA_LOCK);
    for (int i = 0; i < 300 && animation->IsFlying(); ++i) Frame();
    EXPECT_EQ(second->starts, 1);
}

// The camera already looks at the scene's point, so the flight lands inside ShowPoint and
// the scene starts (and here ends) before StartCutscene returns.
TEST_F(CutsceneSystemTest, AFlightThatLandsAtOnceStillRaisesStartBeforeStopAndLeavesClassicCurves) {
    // This first scene only brings the camera to the point that ScriptedCutscene returns. It is
    // then stopped by hand and its keys dropped, so the next flight has no way to go.
    Start("fight", 100.0f, CutsceneType::CAMERA_LOCK);
    for (int i = 0; i < 300 && animation->IsFlying(); ++i) Frame();
    ASSERT_FALSE(animation->IsFlying());
    cutscenes->StopCurrentCutscene(cutscenes->Cutscenes().front());
    keys.clear();
    int finished = 0;
    cutscenes->StartCutscene(Scene("fight", 100.0f, 0.0f, true), CutsceneType::CAMERA_LOCK,
                             [&](const CutsceneObjects&) { ++finished; }, {});
    // The whole life of the scene passes inside StartCutscene. The start key must go out, the
    // finish action be attached and the cutscene curves be set before the flight begins; done
    // afterwards, they would come too late or leave the cutscene curves in place.
    EXPECT_EQ(keys, (std::vector<std::string>{"fight_start", "fight_stop"}));
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(cutscenes->Cutscenes().empty());
    EXPECT_EQ(parameters->Type(), CameraParameterType::CLASSIC);
}

// Two camera locks overlap. In the first step both write the shared offset and the later scene's
// 0.4 remains. In the second step "fight" reaches 0.5 s and stops, and the offset is then 0 and
// the curves classic although "inspection" is still running.
TEST_F(CutsceneSystemTest, EveryStopClearsTheOffsetAndACameraLockStopRestoresClassicCurves) {
    Start("fight", 0.5f, CutsceneType::CAMERA_LOCK, nullptr, 0.7f);
    Start("inspection", 5.0f, CutsceneType::CAMERA_LOCK, nullptr, 0.4f);
    Steps(1);
    EXPECT_FLOAT_EQ(cutscenes->CameraOffset().ZoomOffset, 0.4f);
    Steps(1);
    EXPECT_EQ(Count("fight_stop"), 1);
    ASSERT_EQ(cutscenes->Cutscenes().size(), 1u);
    EXPECT_EQ(parameters->Type(), CameraParameterType::CLASSIC);
    EXPECT_EQ(cutscenes->CameraOffset().ZoomOffset, 0.0f);
    // The movement holds an offset of its own, so clearing only the runner's would leave the
    // camera displaced.
    EXPECT_EQ(movement->CustomOffset().ZoomOffset, 0.0f);
    EXPECT_EQ(movement->CustomOffset().PivotRotationOffset, glm::vec3(0.0f));

    // An ANIMATION stop must clear the offset too. "inspection" is still running here, so this
    // also covers a stop beside another scene.
    Start("nuke", 0.5f, CutsceneType::ANIMATION, nullptr, 0.9f);
    Steps(1);
    EXPECT_EQ(Count("nuke_stop_animation"), 0);
    Steps(1);
    EXPECT_EQ(Count("nuke_stop_animation"), 1);
    EXPECT_EQ(cutscenes->CameraOffset().ZoomOffset, 0.0f);
    EXPECT_EQ(movement->CustomOffset().ZoomOffset, 0.0f);
}

// The scenes overlap with different lengths. "nuke" has run 0.25 s when "fight" starts; three more
// steps bring it to 1.0 and end it, with "fight" at 0.75. The twenty steps after that take "fight"
// past its 3 seconds, and neither action may run a second time.
TEST_F(CutsceneSystemTest, EachSceneCallsItsOwnFinishActionOnceAtItsOwnStop) {
    int strike = 0, fight = 0;
    std::vector<std::string> strikeObjects;
    Start("nuke", 1.0f, CutsceneType::CAMERA_LOCK, [&](const CutsceneObjects& o) {
        ++strike;
        strikeObjects.push_back(std::any_cast<std::string>(o.at(0)));
    });
    Steps(1);
    Start("fight", 3.0f, CutsceneType::ANIMATION, [&](const CutsceneObjects&) { ++fight; });
    Steps(3);
    EXPECT_EQ(strike, 1);
    EXPECT_EQ(fight, 0);
    EXPECT_EQ(strikeObjects, std::vector<std::string>{"nuke"});
    Steps(20);
    EXPECT_EQ(strike, 1);
    EXPECT_EQ(fight, 1);
    // No subscription may be left behind, or a later scene's end would call an old finish action.
    EXPECT_EQ(cutscenes->OnCutsceneEnd.Count(), 0u);
}

// Who stops whom during the first step of three running scenes.
struct WalkCase {
    const char* what;
    int actor;   // index of the scene that acts at its first update
    int victim;  // index of the scene it ends
    // How often each scene is updated in that one step, in the order they were started.
    std::vector<int> updates;
};

// Scenes leave the list while the runner walks through it. When "a" ends "b", "b" gets no update
// but "c" still gets its one; when "c" ends "a", which has had its turn, the list shrinks behind
// the walk and nobody is updated twice.
TEST_F(CutsceneSystemTest, StoppingDuringTheWalkSkipsNoSceneAndStepsNoneTwice) {
    for (const WalkCase& c : {WalkCase{"a scene ends itself", 1, 1, {1, 1, 1}},
                              WalkCase{"the first ends the second", 0, 1, {1, 0, 1}},
                              WalkCase{"the last ends the first", 2, 0, {1, 1, 1}}}) {
        SCOPED_TRACE(c.what);
        std::vector<ScriptedCutscene*> scenes;
        for (const char* name : {"a", "b", "c"}) scenes.push_back(Start(name, 10.0f, CutsceneType::ANIMATION));
        ScriptedCutscene* victim = scenes[c.victim];
        scenes[c.actor]->actAt = 1;
        // A scene ends itself through its own event and another one through the runner. Both ways
        // must lead to the same single stop.
        scenes[c.actor]->onUpdate = [this, victim](ScriptedCutscene& self) {
            if (victim == &self)
                self.OnCutsceneEnd.Invoke(&self);
            else
                cutscenes->StopCurrentCutscene(victim);
        };
        Steps(1);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(scenes[i]->updates, c.updates[i]) << i;
        EXPECT_EQ(victim->stops, 1);
        EXPECT_EQ(cutscenes->Cutscenes().size(), 2u);
        // A second stop of the same scene does nothing.
        cutscenes->StopCurrentCutscene(victim);
        // The victim can still be read here because no Frame has run since its stop.
        EXPECT_EQ(victim->stops, 1);
        for (Cutscene* s : cutscenes->Cutscenes()) cutscenes->StopCurrentCutscene(s);
        EXPECT_TRUE(cutscenes->Cutscenes().empty());
        // Lets the stopped scenes be destroyed before the next case creates its own.
        Frame();
    }
}

TEST_F(CutsceneSystemTest, StrikeShowsItsEffectFromTheStartDelayAboveTheTarget) {
    Engine::GameObject* target = runtime.CreateObject("TargetBall", planet);
    target->transform().SetPosition({0, 0, 5});
    // Turns the target so that its up axis is +z, away from the planet at this spot. The effect is
    // then expected 0.2 above it, at (0, 0, 5.2).
    target->transform().SetRotation(glm::quatLookAt(glm::vec3(0, -1, 0), glm::vec3(0, 0, 1)));
    auto strike = Engine::Template::Load("Gameplay/Cutscenes/Nuke");
    ASSERT_NE(strike, nullptr);
    cutscenes->StartCutscene(strike, CutsceneType::ANIMATION, nullptr, {&target->transform()});
    ASSERT_EQ(cutscenes->Cutscenes().size(), 1u);
    auto* nuke = dynamic_cast<NukeCutscene*>(cutscenes->Cutscenes().front());
    ASSERT_NE(nuke, nullptr);
    EXPECT_EQ(nuke->Name, "nuke");
    EXPECT_EQ(keys, std::vector<std::string>{"nuke_start_animation"});
    Engine::GameObject* effect = nuke->Effect();
    ASSERT_NE(effect, nullptr);
    // A weak reference can be asked after the scene is gone whether the effect still exists; the
    // plain pointer could not.
    Engine::WeakRef<Engine::GameObject> effectAlive(effect);
    const glm::vec3 expected = target->transform().Position() + target->transform().Up() * 0.2f;
    EXPECT_NEAR(glm::distance(effect->transform().Position(), expected), 0.0f, 1e-4f);

    Steps(7);  // 1.75 s
    EXPECT_FALSE(effect->ActiveSelf());
    Steps(1);  // 2 s
    EXPECT_TRUE(effect->ActiveSelf());
    // The step limit turns a scene that never ends into a failed check instead of a hang.
    for (int i = 0; i < 100 && !cutscenes->Cutscenes().empty(); ++i) Steps(1);
    EXPECT_EQ(Count("nuke_stop_animation"), 1);
    // Pending destruction happens in this frame, so an effect that went with its scene would be
    // gone afterwards.
    Frame();
    // The effect ends by itself, not with the scene.
    EXPECT_TRUE(effectAlive);
}

// On a planet of radius 5, a camera-lock strike at a target far north of the camera's start:
// after the flight the camera holds the blast near the middle of a narrow near view
// while it tilts and zooms, all the way to the scene's end.
TEST_F(CutsceneSystemTest, CameraLockStrikeKeepsTheBlastInTheMiddleOfTheView) {
    // The view opens from 6 degrees at zoom 0 to 68 at zoom 1, so a small aiming error near the
    // planet already moves the blast far on the screen. All five curve sets are the same, which
    // keeps the lens equal whichever set is in use.
    auto narrow = std::make_shared<CameraCurveParameters>();
    narrow->FOVCurve = Engine::AnimationCurve::Linear(0, 6, 1, 68);
    narrow->OrthoSizeCurve = Engine::AnimationCurve::Linear(0, 3, 1, 7);
    parameters->SetCurves({narrow, narrow, narrow, narrow, narrow});
    const glm::vec3 up = glm::normalize(glm::vec3(1.0f, 3.0f, 4.0f));  // about 36 degrees north
    Engine::GameObject* target = runtime.CreateObject("TargetBall", planet);
    target->transform().SetPosition(up * 5.0f);
    // The cross product lies along the surface, at a right angle to up, so the target stands
    // upright on the planet.
    target->transform().SetRotation(glm::quatLookAt(glm::normalize(glm::cross(up, glm::vec3(1, 0, 0))), up));
    auto strike = Engine::Template::Load("Gameplay/Cutscenes/Nuke");
    ASSERT_NE(strike, nullptr);
    cutscenes->StartCutscene(strike, CutsceneType::CAMERA_LOCK, nullptr, {&target->transform()});
    ASSERT_EQ(cutscenes->Cutscenes().size(), 1u);
    auto* nuke = dynamic_cast<NukeCutscene*>(cutscenes->Cutscenes().front());
    ASSERT_TRUE(nuke && nuke->Effect());
    Engine::WeakRef<Engine::GameObject> effect(nuke->Effect());
    int shown = 0;
    for (int i = 0; i < 400 && !cutscenes->Cutscenes().empty(); ++i) {
        Frame();
        // Frames of the flight, before the effect shows, do not count. The reference is tested
        // first because the effect may end before the scene does.
        if (!effect || !effect->ActiveSelf()) continue;
        ++shown;
        const glm::vec3 p = camera->WorldToScreenPoint(effect->transform().Position());
        // A point behind the camera can also land inside the screen's bounds, so the depth is
        // checked first. The centre is (270, 480), and 135 and 240 are half the way from there to
        // the edges.
        ASSERT_GT(p.z, 0.0f) << "frame " << i;
        ASSERT_LT(std::abs(p.x - 270.0f), 135.0f) << "frame " << i;
        ASSERT_LT(std::abs(p.y - 480.0f), 240.0f) << "frame " << i << " at y " << p.y;
    }
    EXPECT_TRUE(cutscenes->Cutscenes().empty());
    // Without this the test would pass even if the effect were never shown, because the loop skips
    // those frames.
    EXPECT_GT(shown, 100);
}

// An orbling copy: an object on the planet with an animator and an upgrade marker below it.
Engine::GameObject* Ball(Engine::Runtime& runtime, Engine::GameObject* planet, const char* name, glm::vec3 at) {
    // The animator sits on a child, as the lookups in the tests expect, and the marker is found by
    // its name. The position is set after parenting and in world space, so the planet's own
    // transform does not shift it.
    Engine::GameObject* ball = runtime.CreateObject(name, planet);
    ball->transform().SetPosition(at);
    runtime.CreateObject("Body", ball)->AddComponent<Engine::Animator>();
    runtime.CreateObject("UpgradeIndicator", ball);
    return ball;
}

// Gives the last value sent to "Emotion", or -1 if the scene never set it. That keeps an untouched
// animator apart from one that was set to 0.
int Emotion(Engine::GameObject* ball) {
    int value = -1;
    for (const auto& call : ball->GetComponentInChildren<Engine::Animator>(true)->Calls())
        if (call.kind == Engine::AnimatorCall::Kind::SetInteger && call.name == "Emotion") value = int(call.value);
    return value;
}

struct FightCase {
    bool attackerWins;
    int attackerEmotion, defenderEmotion;  // -1: untouched
};

// The same fight is run once won and once lost by the attacker. It follows the scene from its
// set-up, through its full time, to the removal of both orblings and both stands.
TEST_F(CutsceneSystemTest, AFightStandsBothSidesBesideTheDefenderAndEndsByItsTime) {
    auto fightTemplate = Engine::Template::Load("Gameplay/Cutscenes/Fight");
    ASSERT_NE(fightTemplate, nullptr);
    for (const FightCase& c : {FightCase{true, 1, -1}, FightCase{false, 2, 1}}) {
        SCOPED_TRACE(c.attackerWins ? "won" : "lost");
        keys.clear();
        Engine::GameObject* attacker = Ball(runtime, planet, "Attacker", {0.3f, 0, 5});
        Engine::GameObject* defender = Ball(runtime, planet, "Defender", {0, 0, 5});
        Engine::WeakRef<Engine::GameObject> attackerAlive(attacker), defenderAlive(defender);
        const glm::vec3 defenderAt = defender->transform().Position();
        // The scene reads these by position: the attacker's army, the defender's, whether the
        // attacker wins, the two transforms and the time. Each entry must hold the exact type, so
        // the time is written as a float.
        CutsceneObjects arguments{FightCutscene::ArmyAmounts{{"INFANTRY", 3}}, FightCutscene::ArmyAmounts{{"ENEMY", 10}},
                                  c.attackerWins, &attacker->transform(), &defender->transform(), 6.0f};
        cutscenes->StartCutscene(fightTemplate, CutsceneType::CAMERA_LOCK, nullptr, arguments);
        ASSERT_EQ(cutscenes->Cutscenes().size(), 1u);
        auto* fight = dynamic_cast<FightCutscene*>(cutscenes->Cutscenes().front());
        ASSERT_NE(fight, nullptr);
        EXPECT_EQ(keys, std::vector<std::string>{"fight_start"});
        EXPECT_FLOAT_EQ(fight->Time(), 6.0f);

        auto fights = fight->Fights();
        ASSERT_EQ(fights.size(), 2u);
        // The winner's side comes first in the list, so attacker and defender swap places when the
        // attacker loses.
        FightVisual* attackerSide = c.attackerWins ? fights[0] : fights[1];
        FightVisual* defenderSide = c.attackerWins ? fights[1] : fights[0];
        // Counts the visible figures of one army on one side. An army the side does not have
        // counts as 0.
        auto shown = [](FightVisual* side, const std::string& key) {
            int n = 0;
            for (const auto& a : side->Armies())
                if (a.Army == key)
                    for (const auto& f : a.ArmyObjects) n += f.Get()->ActiveSelf() ? 1 : 0;
            return n;
        };
        EXPECT_EQ(shown(attackerSide, "INFANTRY"), 3);
        // An amount of 10 shows 5 figures, while the 3 above are shown one for one.
        EXPECT_EQ(shown(defenderSide, "ENEMY"), 5);
        EXPECT_EQ(shown(defenderSide, "INFANTRY"), 0);
        // The sides stand free of the orbling, and the orblings on the sides' stands.
        EXPECT_EQ(attackerSide->gameObject()->Parent(), nullptr);
        EXPECT_NEAR(glm::distance(attacker->transform().Position(), attackerSide->BallPlace()->transform().Position()), 0, 1e-4f);
        EXPECT_NEAR(glm::distance(defender->transform().Position(), defenderSide->BallPlace()->transform().Position()), 0, 1e-4f);
        // The defender must have left its old place, or standing on its stand could be mere
        // coincidence.
        EXPECT_GT(glm::distance(defender->transform().Position(), defenderAt), 0.01f);
        EXPECT_EQ(Emotion(attacker), c.attackerEmotion);
        EXPECT_EQ(Emotion(defender), c.defenderEmotion);
        EXPECT_TRUE(attacker->GetComponentInChildren<Engine::Animator>(true)->IsTriggerSet("Emote"));
        EXPECT_TRUE(defender->GetComponentInChildren<Engine::Animator>(true)->IsTriggerSet("Emote"));
        EXPECT_FALSE(attacker->FindChild("UpgradeIndicator")->ActiveSelf());
        EXPECT_FALSE(defender->FindChild("UpgradeIndicator")->ActiveSelf());

        // Six seconds of physics steps from the start of the flight.
        int steps = 0;
        for (; steps < 1000 && !cutscenes->Cutscenes().empty(); ++steps) cutscenes->Step(0.02f, *controller);
        // 6 s in steps of 0.02 are 300. One step either way is allowed because 0.02 is not exact
        // in binary and the error adds up.
        EXPECT_NEAR(steps, 300, 1);
        EXPECT_EQ(keys, (std::vector<std::string>{"fight_start", "fight_stop"}));
        // Taken after the stop but before the Frame, while the side still exists, so that the next
        // checks can see it go.
        Engine::WeakRef<FightVisual> sideAlive(attackerSide);
        Frame();
        EXPECT_FALSE(attackerAlive);
        EXPECT_FALSE(defenderAlive);
        EXPECT_FALSE(sideAlive);
    }
}

// With both armies empty there is nothing to show, so the scene ends inside its own start. The
// start key must still come before the stop key, and no step is needed for the list to be empty
// again.
TEST_F(CutsceneSystemTest, AFightWithNoFigureOnEitherSideEndsAsItStarts) {
    Engine::GameObject* attacker = Ball(runtime, planet, "Attacker", {0.3f, 0, 5});
    Engine::GameObject* defender = Ball(runtime, planet, "Defender", {0, 0, 5});
    CutsceneObjects arguments{FightCutscene::ArmyAmounts{}, FightCutscene::ArmyAmounts{}, true, &attacker->transform(),
                              &defender->transform(), 6.0f};
    cutscenes->StartCutscene(Engine::Template::Load("Gameplay/Cutscenes/Fight"), CutsceneType::ANIMATION, nullptr,
                             arguments);
    EXPECT_EQ(keys, (std::vector<std::string>{"fight_start_animation", "fight_stop_animation"}));
    EXPECT_TRUE(cutscenes->Cutscenes().empty());
}

// The flight is a quarter circle from +z to +x, run once as a plain animation and once with the
// camera locked. Only the locked run may send calls to the camera.
TEST_F(CutsceneSystemTest, TheSpyPlaneFliesTheGreatCircleOverItsTrailAndEndsWhereTheRegionIs) {
    for (CutsceneType type : {CutsceneType::ANIMATION, CutsceneType::CAMERA_LOCK}) {
        SCOPED_TRACE(int(type));
        keys.clear();
        Engine::GameObject* guide = runtime.CreateObject("Inspection Line", planet);
        // The pivot's distance from the guide, 5.2, sets the radius below which no point of the
        // trail may lie.
        runtime.CreateObject("Pivot", guide)->transform().SetLocalPosition({0, 0, 5.2f});
        TQ::Gameplay::Services::RecordingPresentation camera;
        const glm::vec3 start(0, 0, 5), end(5, 0, 0);
        // The cast is needed because any finds a pointer only under its exact type; stored as a
        // RecordingPresentation pointer it would not be recognised as the interface.
        CutsceneObjects arguments{start, end, &planet->transform(),
                                  static_cast<TQ::Gameplay::Services::ICameraAnimationComponent*>(&camera), 45.0f,
                                  &guide->transform()};
        int finished = 0;
        cutscenes->StartCutscene(Engine::Template::Load("Gameplay/Cutscenes/Survey"), type,
                                 [&](const CutsceneObjects& objects) {
                                     ++finished;
                                     EXPECT_EQ(objects.size(), 2u);
                                 },
                                 arguments);
        ASSERT_EQ(cutscenes->Cutscenes().size(), 1u);
        auto* inspection = dynamic_cast<InspectionCutscene*>(cutscenes->Cutscenes().front());
        ASSERT_NE(inspection, nullptr);
        ASSERT_NE(inspection->Line(), nullptr);
        ASSERT_NE(inspection->Plane(), nullptr);

        // About twenty points from near the start to the end, none below the line's radius.
        const auto& trail = inspection->Line()->GetComponent<Engine::LineRenderer>()->Positions();
        EXPECT_GE(trail.size(), 20u);
        EXPECT_LE(trail.size(), 21u);
        for (const auto& p : trail) EXPECT_GE(glm::length(p), 5.2f - 1e-3f);
        // The trail begins near the start, not on it, so this tolerance is wide, while the last
        // point has to meet the end closely. Directions are compared because the trail lies above
        // the surface.
        EXPECT_LT(glm::distance(glm::normalize(trail.front()), glm::normalize(start)), 0.1f);
        EXPECT_LT(glm::distance(glm::normalize(trail.back()), glm::normalize(end)), 1e-3f);
        // The plane starts over the capital.
        Engine::GameObject* plane = inspection->Plane()->Child(0);
        EXPECT_LT(glm::distance(glm::normalize(plane->transform().Position()), glm::normalize(start)), 1e-3f);

        // 90 degrees at 45 a second: about two seconds of steps.
        Engine::WeakRef<Engine::GameObject> planeAlive(inspection->Plane()), lineAlive(inspection->Line());
        int steps = 0;
        for (; steps < 1000 && !cutscenes->Cutscenes().empty(); ++steps) cutscenes->Step(0.02f, *controller);
        // Two seconds are 100 steps; the tolerance of 0.2 s allows ten steps more or fewer.
        EXPECT_NEAR(steps * 0.02f, 2.0f, 0.2f);
        EXPECT_EQ(finished, 1);
        const bool locked = type == CutsceneType::CAMERA_LOCK;
        EXPECT_EQ(keys.back(), locked ? "inspection_stop" : "inspection_stop_animation");
        // Locked, the camera follows the plane and ends on the region, keeping its zoom.
        const bool followed = !camera.calls.empty();
        EXPECT_EQ(followed, locked);
        if (locked) {
            // About a hundred steps must give more than fifty calls, so the camera is led along
            // the way and not just sent to the end. The final -1 is the zoom, and a negative one
            // leaves the zoom as it is.
            EXPECT_GT(camera.calls.size(), 50u);
            EXPECT_EQ(camera.calls.back(), "ShowPoint 5.00 0.00 0.00 -1");
        }
        Frame();
        EXPECT_FALSE(planeAlive);
        EXPECT_FALSE(lineAlive);
        // The arrival effect stays for three seconds.
        Engine::GameObject* arrival = runtime.Find("InspectionArrival(Clone)");
        if (!arrival) arrival = runtime.Find("InspectionArrival");
        ASSERT_NE(arrival, nullptr);
        Engine::WeakRef<Engine::GameObject> arrivalAlive(arrival);
        // These frames run past the three seconds. The weak reference then shows that the effect
        // removed itself, with no scene left to do it.
        for (int i = 0; i < 160; ++i) Frame();
        EXPECT_FALSE(arrivalAlive);
        // The guide belongs to the test and not to the scene, so it is removed here before the
        // next type creates another one of the same name.
        runtime.Destroy(guide);
        Frame();
    }
}

}  // namespace CameraTest
