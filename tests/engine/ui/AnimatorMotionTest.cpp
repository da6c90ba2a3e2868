// The animator's clips: chosen by parameters, moving the transform, calling methods by events.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/anim/AnimationEvents.h"
#include "engine/anim/Animator.h"
#include "engine/assets/Assets.h"
#include "engine/core/Registration.h"
#include "engine/core/TypeReflection.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

using namespace Engine;

namespace {
// Notes which of its methods the animation events called, and in what order.
class EventProbe : public Component {
public:
    std::vector<std::string> calls;
    void Ping() { calls.push_back("Ping"); }
    void Pong() { calls.push_back("Pong"); }
};
}  // namespace

// Clip events name their methods as text. These registrations tie each name to a member function
// of the component type, and a name without one calls nothing.
ENGINE_REGISTER(AnimationEvents::Add<EventProbe>("Ping", &EventProbe::Ping));
ENGINE_REGISTER(AnimationEvents::Add<EventProbe>("Pong", &EventProbe::Pong));

namespace {
// Covers the two ways into a clip: Hit is held by a bool, while an emote needs its trigger and a
// matching integer together. A key without a position, scale or rotation stands for the rest pose.
const char* kController = R"({
  "_defaultClip": "Idle",
  "_clips": [
    {"name": "Idle", "length": 1.0, "keys": [{"time": 0}, {"time": 0.5, "position": [0, 1, 0]}, {"time": 1.0}]},
    {"name": "Emote1", "length": 0.5, "keys": [{"time": 0}, {"time": 0.5, "scale": [2, 2, 2]}]},
    {"name": "Emote2", "length": 0.5, "keys": [{"time": 0}, {"time": 0.5, "rotation": [0, 90, 0]}]},
    {"name": "Hit", "length": 0.4, "events": [{"time": 0, "function": "Ping"}, {"time": 0.4, "function": "Pong"}]}
  ],
  "_transitions": [
    {"clip": "Hit", "bool": "Hit"},
    {"clip": "Emote1", "trigger": "Emote", "integer": "Emotion", "equals": 1},
    {"clip": "Emote2", "trigger": "Emote", "integer": "Emotion", "equals": 2}
  ]})";

// A body with an animator built from the controller text and a probe for its events. The pointers
// are borrowed: the objects belong to the runtime and live as long as it does.
struct Rig {
    Runtime rt;
    GameObject* object = nullptr;
    Animator* animator = nullptr;
    EventProbe* probe = nullptr;
    Rig() {
        object = rt.CreateObject("Body");
        // The rest height isn't zero, so a clip that offsets the pose can be told from one that
        // sets an absolute position.
        object->transform().SetLocalPosition({0, 0.5f, 0});
        // Built by type name from JSON fields, so the clips and transitions pass through the same
        // field reading as any component made by the registry.
        auto created = TypeRegistry::Instance().Create("Engine.Animator", Json::parse(kController));
        // The registry's pointer is released and wrapped again as a Component, which hands
        // ownership on to the object.
        animator = static_cast<Animator*>(object->AddComponent(std::unique_ptr<Component>(dynamic_cast<Component*>(created.release()))));
        probe = object->AddComponent<EventProbe>();
    }
    // Advances the animator directly, without stepping the runtime. The small margin keeps float
    // rounding from adding a step: 0.25 s in steps of 0.05 s gives five calls, not six.
    void Run(float seconds, float step = 0.05f) {
        for (float t = 0; t < seconds - 1e-4f; t += step) animator->Advance(step);
    }
};
}  // namespace

TEST(AnimatorMotion, DefaultClipMovesFromTheRestPoseAndLoops) {
    Rig r;
    r.Run(0.25f);
    EXPECT_EQ(r.animator->CurrentClip(), "Idle");
    EXPECT_NEAR(r.object->transform().LocalPosition().y, 1.0f, 1e-4f);  // rest 0.5 + half of 1
    r.Run(0.25f);
    // At 0.5 s the clip reaches its middle key: rest 0.5 plus the full offset of 1.
    EXPECT_NEAR(r.object->transform().LocalPosition().y, 1.5f, 1e-4f);
    r.Run(0.75f);  // 1.25 s: looped once
    EXPECT_EQ(r.animator->CurrentClip(), "Idle");
    // 1.25 s is 0.25 s into the second loop, so the height is the same as at the first check.
    EXPECT_NEAR(r.object->transform().LocalPosition().y, 1.0f, 1e-4f);
}

TEST(AnimatorMotion, EmotionPicksTheEmoteClipAndTheTriggerIsConsumed) {
    struct Case {
        int emotion;
        const char* clip;
    };
    for (Case c : {Case{1, "Emote1"}, Case{2, "Emote2"}}) {
        Rig r;
        r.animator->SetInteger("Emotion", c.emotion);
        r.animator->SetTrigger("Emote");
        // Half of the 0.5 s emote, so the values lie halfway between the keys: scale 1.5 between 1
        // and 2, or 45 of 90 degrees.
        r.Run(0.25f);
        EXPECT_EQ(r.animator->CurrentClip(), c.clip) << c.emotion;
        // Taking the transition uses up the trigger; left set, it would start the emote again.
        EXPECT_FALSE(r.animator->IsTriggerSet("Emote"));
        if (c.emotion == 1) EXPECT_NEAR(r.object->transform().LocalScale().x, 1.5f, 1e-4f);
        if (c.emotion == 2) EXPECT_NEAR(r.object->transform().LocalEulerAngles().y, 45.0f, 1e-2f);
        r.Run(0.35f);  // past the emote's end: back on the idle clip
        EXPECT_EQ(r.animator->CurrentClip(), "Idle");
        // The idle clip has no scale keys, so the scale must return to rest and not keep what the
        // emote last wrote.
        EXPECT_NEAR(r.object->transform().LocalScale().x, 1.0f, 1e-4f);
    }
}

TEST(AnimatorMotion, AnEmotionWithoutAClipLeavesTheTriggerWaiting) {
    Rig r;
    // No transition asks for 7. The trigger alone isn't enough, and since nothing was taken it
    // stays set.
    r.animator->SetInteger("Emotion", 7);
    r.animator->SetTrigger("Emote");
    r.Run(0.5f);
    EXPECT_EQ(r.animator->CurrentClip(), "Idle");
    EXPECT_TRUE(r.animator->IsTriggerSet("Emote"));
}

TEST(AnimatorMotion, HeldHitLoopsItsEventsAndFinishesTheCycleWhenReleased) {
    Rig r;
    r.animator->SetBool("Hit", true);
    // An event at time 0 fires in the very step that starts the clip.
    r.Run(0.05f);
    EXPECT_EQ(r.animator->CurrentClip(), "Hit");
    EXPECT_EQ(r.probe->calls, (std::vector<std::string>{"Ping"}));
    r.Run(0.4f);  // 0.45 s: one cycle done, the second begun
    // The step across 0.4 s fires the event at the clip's end first, then the one at time 0 of the
    // next cycle.
    EXPECT_EQ(r.probe->calls, (std::vector<std::string>{"Ping", "Pong", "Ping"}));
    r.animator->SetBool("Hit", false);
    r.Run(0.1f);  // mid cycle: still hitting
    EXPECT_EQ(r.animator->CurrentClip(), "Hit");
    // The release came 0.05 s into the second cycle. With 0.1 s and then 0.3 s more the clip
    // passes its 0.4 s end, fires Pong and gives way to the default clip.
    r.Run(0.3f);
    EXPECT_EQ(r.animator->CurrentClip(), "Idle");
    // Every play got its release.
    EXPECT_EQ(r.probe->calls, (std::vector<std::string>{"Ping", "Pong", "Ping", "Pong"}));
}

TEST(AnimatorMotion, EventsSkipDisabledComponentsAndUnknownMethods) {
    Rig r;
    // The result is the number of components on which a method was called.
    EXPECT_EQ(AnimationEvents::Invoke(*r.object, "Ping"), 1);
    EXPECT_EQ(AnimationEvents::Invoke(*r.object, "NoSuchMethod"), 0);
    r.probe->SetEnabled(false);
    EXPECT_EQ(AnimationEvents::Invoke(*r.object, "Ping"), 0);
    EXPECT_EQ(r.probe->calls, (std::vector<std::string>{"Ping"}));
}

TEST(AnimatorMotion, AnAnimatorWithoutClipsLeavesTheTransformAlone) {
    Runtime rt;
    GameObject* o = rt.CreateObject("Panel");
    auto* a = o->AddComponent<Animator>();
    // Moved after the animator was added: with no clip to play, Advance must not write an earlier
    // pose back over it.
    o->transform().SetLocalPosition({3, 4, 5});
    a->SetTrigger("Open");
    a->Advance(0.1f);
    EXPECT_EQ(o->transform().LocalPosition(), glm::vec3(3, 4, 5));
    EXPECT_EQ(a->CurrentClip(), "");
}

namespace {
// Two states held by an integer, each with its sprite, over a default clip.
const char* kStates = R"({
  "_defaultClip": "Rest",
  "_clips": [
    {"name": "Rest", "length": 1.0},
    {"name": "Low", "length": 1.0, "sprite": "low.png", "keys": [{"time": 0}, {"time": 1.0, "position": [0, -1, 0]}]},
    {"name": "High", "length": 1.0, "sprite": "Orblings/Faces/HAPPY.png"}
  ],
  "_transitions": [
    {"clip": "Low", "integer": "level", "equals": 1},
    {"clip": "High", "integer": "level", "equals": 2}
  ]})";

// Like the rig above, but with the fields passed in and no event probe, for controllers of
// different content.
struct StateRig {
    Runtime rt;
    GameObject* object = nullptr;
    Animator* animator = nullptr;
    explicit StateRig(const Json& fields) {
        object = rt.CreateObject("Face");
        auto created = TypeRegistry::Instance().Create("Engine.Animator", fields);
        animator = static_cast<Animator*>(object->AddComponent(std::unique_ptr<Component>(dynamic_cast<Component*>(created.release()))));
    }
};
}  // namespace

TEST(AnimatorMotion, AnIntegerStateLoopsWhileItHoldsAndIsLeftAtOnceWhenItChanges) {
    StateRig r(Json::parse(kStates));
    r.animator->Advance(0.1f);
    // The integer hasn't been set and matches neither state, so the default clip runs.
    EXPECT_EQ(r.animator->CurrentClip(), "Rest");
    r.animator->SetInteger("level", 1);
    r.animator->Advance(0.1f);
    EXPECT_EQ(r.animator->CurrentClip(), "Low");
    for (int i = 0; i < 25; ++i) r.animator->Advance(0.1f);  // two and a half loops
    EXPECT_EQ(r.animator->CurrentClip(), "Low");
    // 0.1 s plus 25 x 0.1 s is 2.6 s, so the clip is 0.6 s into its third loop, 0.6 of the way to
    // -1.
    EXPECT_NEAR(r.object->transform().LocalPosition().y, -0.6f, 1e-3f);
    r.animator->SetInteger("level", 2);
    // Unlike the clip held by a bool, which finishes its cycle, a clip held by an integer is left
    // in the first step after the value changes.
    r.animator->Advance(0.1f);  // mid-clip: switched at once
    EXPECT_EQ(r.animator->CurrentClip(), "High");
    // The new clip has no position keys, so the offset of the old one is dropped and the rest
    // height returns.
    EXPECT_NEAR(r.object->transform().LocalPosition().y, 0.0f, 1e-4f);
    r.animator->SetInteger("level", 7);
    r.animator->Advance(0.1f);
    // A value that no transition asks for falls back to the default clip.
    EXPECT_EQ(r.animator->CurrentClip(), "Rest");
}

TEST(AnimatorMotion, AClipsSpriteGoesOnTheObjectsImageWhenTheClipStarts) {
    StateRig r(Json::parse(kStates));
    // Added after the animator, which therefore can't have picked the image up when it was
    // created.
    auto* image = r.object->AddComponent<Image>();
    r.animator->SetInteger("level", 2);
    r.animator->Advance(0.1f);
    // Checked first because two failed look-ups would both be null and compare equal in the next
    // line.
    ASSERT_NE(image->GetSprite(), nullptr);
    EXPECT_EQ(image->GetSprite(), Sprite::Find("Orblings/Faces/HAPPY.png"));
    auto marker = Sprite::FromTexture("marker", SpriteTexture::White());
    // Stands in for a sprite set by other code; if the animator set its own sprite in every step,
    // the marker would be overwritten.
    image->SetSprite(marker);
    r.animator->Advance(0.1f);  // the clip runs on: its sprite is not set again until it loops
    EXPECT_EQ(image->GetSprite(), marker);
}

TEST(AnimatorMotion, AnAnimatorWithoutClipsReadsItsNamedControllerAsset) {
    // The process id keeps test runs at the same time out of each other's folder.
    const auto root = std::filesystem::temp_directory_path() / ("animators-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "Animators");
    {
        // The stream lives in its own block, so the file is flushed and closed before an animator
        // reads it. In the asset the fields have no leading underscore, unlike the component's
        // own.
        std::ofstream out(root / "Animators" / "Blink.json");
        out << R"({"defaultClip": "Open", "clips": [{"name": "Open", "length": 1}, {"name": "Shut", "length": 0.5}],
                  "transitions": [{"clip": "Shut", "trigger": "Blink"}]})";
    }
    const auto previous = Assets::Root();
    // The root is shared by the whole process, so the old one is kept and put back at the end.
    Assets::SetRoot(root);
    {
        // Without clips of its own, the animator takes the name to Animators/Blink.json under the
        // asset root.
        StateRig named(Json{{"_controller", "Blink"}});
        named.animator->Advance(0.1f);
        EXPECT_EQ(named.animator->CurrentClip(), "Open");
        named.animator->SetTrigger("Blink");
        named.animator->Advance(0.1f);
        EXPECT_EQ(named.animator->CurrentClip(), "Shut");
        // Clips of its own win over the asset; an unknown name leaves it without motion.
        Json withOwnClips = Json::parse(kStates);
        withOwnClips["_controller"] = "Blink";
        StateRig own(withOwnClips);
        own.animator->Advance(0.1f);
        // The component's own default clip plays; had the asset won, this would be Open.
        EXPECT_EQ(own.animator->CurrentClip(), "Rest");
        StateRig unknown(Json{{"_controller", "Nothing"}});
        unknown.animator->Advance(0.1f);
        EXPECT_EQ(unknown.animator->CurrentClip(), "");
        EXPECT_FALSE(unknown.animator->LoadController("Nothing"));
    }
    // The rigs are gone by now, as their block has closed, so no animator here still depends on
    // the temporary folder.
    Assets::SetRoot(previous);
    std::filesystem::remove_all(root);
}
