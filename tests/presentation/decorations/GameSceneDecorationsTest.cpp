// The decorations and pools the game scene carries, running in the shipped scene.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "presentation/Decorations/SceneDecorations.h"
#include "presentation/Decorations/ScenePools.h"
#include "../../support/GameSceneSession.h"  // links every layer the scene names
#include "support/TempDir.h"

namespace {

// Runs the shipped game scene in a session over a temporary data folder and checks its decorations
// and pools through the running objects. Both tests stop at once when the scene did not load,
// since later steps dereference what they look up in it. The first one steps frames to measure a
// spin and then compares the sky with the main camera. The second takes one tree through Pop, a
// check of its geometry, and Push, so its counts run 16, 15 and 16 again.
TEST(GameSceneDecorationsTest, ThePortraitTurnsAboutYTheSkyFollowsTheCameraAndThePoolsAreThere) {
    TestSupport::TempDir data("scene-decorations");
    TestSupport::GameSceneSession game(data.Path());
    ASSERT_TRUE(game.loaded);
    Engine::Runtime& rt = game.runtime;

    auto spins = rt.FindObjectsOfType<AutoRotate>();
    ASSERT_EQ(spins.size(), 1u);
    AutoRotate* spin = spins[0];
    EXPECT_EQ(spin->gameObject()->Name(), "BallPlace");
    const glm::quat before = spin->transform().LocalRotation();
    game.Frames(60);
    // Multiplying by the inverse of the earlier rotation leaves just what the 60 frames added, so
    // the pose the object has in the scene does not matter.
    const glm::quat turn = glm::inverse(before) * spin->transform().LocalRotation();
    EXPECT_NEAR(glm::degrees(glm::angle(turn)), 5.0f, 0.01f);
    // The absolute value accepts a turn either way about y; the check is on the line of the axis,
    // not the sense of the spin.
    EXPECT_NEAR(std::abs(glm::dot(glm::axis(turn), glm::vec3(0, 1, 0))), 1.0f, 1e-4f);

    auto skies = rt.FindObjectsOfType<SkyboxforCamera>();
    ASSERT_EQ(skies.size(), 1u);
    Engine::Camera* camera = Engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    const glm::quat sky = skies[0]->transform().LocalRotation();
    // A quaternion and its negative are the same rotation, so equality shows as a dot product of 1
    // or -1.
    EXPECT_NEAR(std::abs(glm::dot(sky, camera->transform().Rotation())), 1.0f, 1e-5f);

    ASSERT_NE(DestroyMeshPool::Instance(), nullptr);
    ASSERT_NE(TreePool::Instance(), nullptr);
    EXPECT_EQ(DestroyMeshPool::Instance()->gameObject()->Parent()->Name(), "Planet");
    EXPECT_EQ(rt.FindObjectsOfType<BannerCanvasOffset>().size(), 1u);
}

// The shipped tree: 16 inactive copies under the pool at start, each a fir on a trunk one
// unit high standing on its origin along +y, every face turned outwards; handed out active
// and taken back inactive.
TEST(GameSceneDecorationsTest, TheTreePoolMakesSixteenStandingTreesAndHandsThemOutAndBack) {
    // Declared before the session, so the folder is removed after the session has been destroyed.
    TestSupport::TempDir data("scene-trees");
    TestSupport::GameSceneSession game(data.Path());
    ASSERT_TRUE(game.loaded);
    TreePool* pool = TreePool::Instance();
    ASSERT_NE(pool, nullptr);
    ASSERT_EQ(pool->FreeCount(), 16);
    ASSERT_EQ(pool->gameObject()->ChildCount(), 16);
    for (int i = 0; i < 16; ++i) EXPECT_FALSE(pool->gameObject()->Child(i)->ActiveSelf()) << i;

    Engine::MeshRenderer* tree = pool->Pop();
    ASSERT_NE(tree, nullptr);
    EXPECT_TRUE(tree->gameObject()->ActiveSelf());
    EXPECT_EQ(pool->FreeCount(), 15);
    auto filters = tree->gameObject()->GetComponentsInChildren<Engine::MeshFilter>();
    ASSERT_EQ(filters.size(), 2u);  // crown and trunk
    // Both start beyond any expected height, so the first vertex replaces them. They are shared by
    // the two meshes and end as the extent of the whole tree.
    float low = 1e9f, high = -1e9f;
    for (auto* filter : filters) {
        ASSERT_NE(filter->gameObject()->GetComponent<Engine::MeshRenderer>(), nullptr);
        const auto& mesh = filter->SharedMesh();
        ASSERT_TRUE(mesh && !mesh->Indices().empty()) << filter->gameObject()->Name();
        const auto& v = mesh->Vertices();
        const auto& n = mesh->Normals();
        ASSERT_EQ(n.size(), v.size());
        for (const auto& p : v) low = std::min(low, p.y), high = std::max(high, p.y);
        // Seen from outside each triangle winds counter-clockwise and its normal points away
        // from the tree's middle.
        const auto& idx = mesh->Indices();
        for (size_t t = 0; t + 2 < idx.size(); t += 3) {
            const glm::vec3 a = v[idx[t]], b = v[idx[t + 1]], c = v[idx[t + 2]];
            const glm::vec3 centre = (a + b + c) / 3.0f;
            // The cross product is left unnormalised because only its sign is used below. A
            // triangle without area gives zero and fails both checks.
            const glm::vec3 face = glm::cross(b - a, c - a);
            // A reference point inside the piece being checked: 0.55 up for the mesh on the tree's
            // root object, 0.15 for the one on its child.
            const glm::vec3 middle(0.0f, filter->gameObject() == tree->gameObject() ? 0.55f : 0.15f, 0.0f);
            EXPECT_GT(glm::dot(face, centre - middle), 0.0f) << filter->gameObject()->Name() << " face " << t / 3;
            EXPECT_GT(glm::dot(face, n[idx[t]]), 0.0f) << filter->gameObject()->Name() << " face " << t / 3;
        }
    }
    EXPECT_NEAR(low, 0.0f, 1e-5f);
    EXPECT_NEAR(high, 1.0f, 1e-5f);

    pool->Push(tree);
    EXPECT_FALSE(tree->gameObject()->ActiveSelf());
    EXPECT_EQ(pool->FreeCount(), 16);
    // With 16 trees free, getting this very one back shows that the last tree returned is the
    // first handed out.
    EXPECT_EQ(pool->Pop(), tree);
}

}  // namespace
