// The planet view's pools: which one is the instance, and what a tree pool makes at start.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/assets/Assets.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Template.h"
#include "presentation/Decorations/ScenePools.h"
#include "support/TempDir.h"

namespace {

TEST(DestroyMeshPoolTest, TheFirstStartedPoolStaysTheInstanceUntilItGoes) {
    Engine::Runtime rt;
    auto* first = rt.CreateObject("First")->AddComponent<DestroyMeshPool>();
    rt.Step(0.02f);
    auto* second = rt.CreateObject("Second")->AddComponent<DestroyMeshPool>();
    rt.Step(0.02f);
    EXPECT_EQ(DestroyMeshPool::Instance(), first);
    // Popping a key makes a keyed piece under the pool; pushed back it waits inactive.
    auto* piece = rt.CreateObject("Piece");
    DictionaryObject* taken = first->Pop("tank", *piece);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->Key, "tank");
    EXPECT_EQ(taken->gameObject()->Parent(), first->gameObject());
    first->Push("tank", taken);
    EXPECT_FALSE(taken->gameObject()->ActiveSelf());
    EXPECT_EQ(first->Pop("tank", *piece), taken);
    rt.Destroy(first->gameObject());
    rt.Step(0.02f);
    EXPECT_EQ(DestroyMeshPool::Instance(), nullptr);
    // A pool starting after the instance went takes its place.
    auto* third = rt.CreateObject("Third")->AddComponent<DestroyMeshPool>();
    rt.Step(0.02f);
    EXPECT_EQ(DestroyMeshPool::Instance(), third);
    (void)second;
}

TEST(TreePoolTest, StartMakesCountInactiveTreesAndTheLatestPoolIsTheInstance) {
    TestSupport::TempDir root("tree-pool");
    std::ofstream(root.Path() / "Tree.json") << R"({ "name": "Tree", "components": [ { "$type": "Engine.MeshRenderer" } ] })";
    const auto previous = Engine::Assets::Root();
    Engine::Assets::SetRoot(root.Path());
    Engine::Template::ClearCache();
    {
        Engine::Runtime rt;
        auto* trees = rt.CreateObject("Trees")->AddComponent<TreePool>();
        trees->Count = 3;
        trees->Prefab.path = "Tree";
        rt.Step(0.02f);
        EXPECT_EQ(TreePool::Instance(), trees);
        ASSERT_EQ(trees->FreeCount(), 3);
        ASSERT_EQ(trees->gameObject()->ChildCount(), 3);
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(trees->gameObject()->Child(i)->ActiveSelf()) << i;
        Engine::MeshRenderer* tree = trees->Pop();
        ASSERT_NE(tree, nullptr);
        EXPECT_TRUE(tree->gameObject()->ActiveSelf());
        EXPECT_EQ(trees->FreeCount(), 2);

        // Without a template a pool makes nothing, but is the instance all the same.
        auto* empty = rt.CreateObject("Empty")->AddComponent<TreePool>();
        empty->Count = 2;
        rt.Step(0.02f);
        EXPECT_EQ(TreePool::Instance(), empty);
        EXPECT_EQ(empty->FreeCount(), 0);
    }
    Engine::Assets::SetRoot(previous);
    Engine::Template::ClearCache();
}

}  // namespace
