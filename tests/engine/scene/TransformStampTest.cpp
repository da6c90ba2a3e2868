#include <gtest/gtest.h>

#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"

using namespace Engine;

TEST(TransformStamp, AChangeAnywhereUpTheChainCountsAndOnlyAfterTheStamp) {
    Runtime runtime;
    auto* root = runtime.CreateObject("Root");
    auto* mid = runtime.CreateObject("Mid", root);
    auto* leaf = runtime.CreateObject("Leaf", mid);
    auto* other = runtime.CreateObject("Other");
    auto stamp = Transform::LastStamp();
    EXPECT_FALSE(leaf->transform().ChangedSince(stamp));
    other->transform().SetLocalPosition({1, 0, 0});
    EXPECT_FALSE(leaf->transform().ChangedSince(stamp));
    EXPECT_TRUE(other->transform().ChangedSince(stamp));
    root->transform().SetLocalScale({2, 2, 2});
    EXPECT_TRUE(leaf->transform().ChangedSince(stamp));
    EXPECT_FALSE(leaf->transform().ChangedSince(Transform::LastStamp()));
    // Moving a subtree under another parent changes its world placement too.
    stamp = Transform::LastStamp();
    mid->SetParent(other, false);
    EXPECT_TRUE(leaf->transform().ChangedSince(stamp));
    EXPECT_FALSE(root->transform().ChangedSince(stamp));
    stamp = Transform::LastStamp();
    mid->transform().SetLocalEulerAngles({0, 90, 0});
    EXPECT_TRUE(leaf->transform().ChangedSince(stamp));
    EXPECT_FALSE(other->transform().ChangedSince(stamp));
}
