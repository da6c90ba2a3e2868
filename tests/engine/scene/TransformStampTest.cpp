/*
 * Checks how transforms report that they moved, in two ways: by comparing with a stamp taken
 * earlier, and through a shared list of changed transforms that is taken and emptied. A change to
 * a parent has to count for the objects below it, while writing a value that is already held must
 * not count at all.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"

using namespace Engine;

TEST(TransformStamp, AChangeAnywhereUpTheChainCountsAndOnlyAfterTheStamp) {
    Runtime runtime;
    auto* root = runtime.CreateObject("Root");
    auto* mid = runtime.CreateObject("Mid", root);
    auto* leaf = runtime.CreateObject("Leaf", mid);
    auto* other = runtime.CreateObject("Other");
    // Taken after the objects are made, so their creation lies before the stamp and does not count
    // as a change.
    auto stamp = Transform::LastStamp();
    EXPECT_FALSE(leaf->transform().ChangedSince(stamp));
    other->transform().SetLocalPosition({1, 0, 0});
    EXPECT_FALSE(leaf->transform().ChangedSince(stamp));
    EXPECT_TRUE(other->transform().ChangedSince(stamp));
    // Root is two levels above leaf, so the question has to go up the whole chain and not just to
    // the direct parent.
    root->transform().SetLocalScale({2, 2, 2});
    EXPECT_TRUE(leaf->transform().ChangedSince(stamp));
    EXPECT_FALSE(leaf->transform().ChangedSince(Transform::LastStamp()));
    // Moving a subtree under another parent changes its world placement too.
    stamp = Transform::LastStamp();
    mid->SetParent(other, false);
    EXPECT_TRUE(leaf->transform().ChangedSince(stamp));
    // The move concerns mid and what is below it. The old parent has not moved.
    EXPECT_FALSE(root->transform().ChangedSince(stamp));
    stamp = Transform::LastStamp();
    mid->transform().SetLocalEulerAngles({0, 90, 0});
    EXPECT_TRUE(leaf->transform().ChangedSince(stamp));
    // Changes count downwards only: turning mid does not change its parent.
    EXPECT_FALSE(other->transform().ChangedSince(stamp));
}

// Code that writes the value a transform holds every frame moves nothing: no stamp, no listing
// for the physics placements; a real change still counts, through every setter.
TEST(TransformStamp, WritingTheHeldValueIsNoChange) {
    Runtime runtime;
    // Moved and turned, so the world setters have to convert into local values. Writing the same
    // world value twice must still come out as no change.
    auto* parent = runtime.CreateObject("Parent");
    parent->transform().SetLocalPosition({0, 0, 5});
    parent->transform().SetLocalEulerAngles({0, 90, 0});
    auto* object = runtime.CreateObject("Object", parent);
    Transform& t = object->transform();
    auto turn = [](float degrees) { return glm::quat(glm::radians(glm::vec3(0, degrees, 0))); };
    // Each setter with a value picked by 0 or 1.
    const struct {
        const char* name;
        std::function<void(int)> set;
    } setters[] = {
        {"local position", [&](int v) { t.SetLocalPosition({1, 2, 3 + v}); }},
        {"local rotation", [&](int v) { t.SetLocalRotation(turn(30.0f + 10.0f * v)); }},
        {"local scale", [&](int v) { t.SetLocalScale(glm::vec3(2.0f + v)); }},
        {"euler angles", [&](int v) { t.SetLocalEulerAngles({0, 40 + 10 * v, 0}); }},
        {"world position", [&](int v) { t.SetPosition({7, 1, 2 + v}); }},
        {"world rotation", [&](int v) { t.SetRotation(turn(10.0f + 20.0f * v)); }},
    };
    std::vector<const Transform*> changes;
    for (const auto& s : setters) {
        SCOPED_TRACE(s.name);
        // Puts the value in place first, so that the second call with 0 writes what is already
        // held.
        s.set(0);
        // Takes out what the setup and earlier passes listed, so the next two takes show only what
        // this pass does.
        Transform::TakeChanges(changes);
        auto stamp = Transform::LastStamp();
        s.set(0);
        EXPECT_FALSE(t.ChangedSince(stamp));
        ASSERT_TRUE(Transform::TakeChanges(changes));
        EXPECT_TRUE(changes.empty());
        s.set(1);
        EXPECT_TRUE(t.ChangedSince(stamp));
        ASSERT_TRUE(Transform::TakeChanges(changes));
        // Exactly one entry: the object is listed once, and its parent is not listed.
        ASSERT_EQ(changes.size(), 1u);
        EXPECT_EQ(changes[0], &t);
    }
}
