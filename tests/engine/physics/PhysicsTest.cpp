/*
 * Checks ray casts, sphere casts and overlap queries on small scenes whose results can be worked
 * out by hand. Plate puts a unit square facing the z axis at a chosen z, and the shared ray starts
 * at z = -10 along +z, so a plate at z is hit at distance z + 10. The queries are static calls
 * that find the colliders of objects created in the fixture's Runtime. After a move, a disable or
 * a destroy, the next query must already see the change, with no update call in between.
 */
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Runtime.h"

using namespace Engine;

namespace {

// A unit square in the x-y plane at z = 0, two triangles.
std::shared_ptr<Mesh> Square() {
    auto mesh = std::make_shared<Mesh>("square");
    mesh->SetVertices({{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}});
    // Both triangles contain the edge from corner 0 to corner 2, which passes through the centre.
    // A ray along the z axis therefore meets both, which tests for one hit per collider rely on.
    mesh->SetIndices({0, 1, 2, 0, 2, 3});
    return mesh;
}

// Carries no data; it exists to be looked up through a hit.
struct Marker : Component {};

class PhysicsTest : public ::testing::Test {
protected:
    GameObject* Plate(const std::string& name, float z, int layer = 0) {
        auto* o = runtime.CreateObject(name);
        o->transform().SetLocalPosition({0, 0, z});
        auto* c = o->AddComponent<MeshCollider>();
        c->SetSharedMesh(Square());
        c->SetLayer(layer);
        return o;
    }
    // gtest builds a new fixture for each test, so colliders of one test do not reach the next.
    Runtime runtime;
    const Ray forward{{0, 0, -10}, {0, 0, 1}};
};

}  // namespace

TEST_F(PhysicsTest, RaycastReturnsTheNearestSurfaceAndItsComponents) {
    // The far plate is created first, so taking the first collider found would give the wrong
    // answer.
    Plate("far", 5);
    auto* near = Plate("near", 1);
    near->AddComponent<Marker>();
    auto hit = Physics::Raycast(forward);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject(), near);
    EXPECT_NEAR(hit->distance, 11.0f, 1e-4);
    EXPECT_NEAR(hit->point.z, 1.0f, 1e-4);
    EXPECT_NE(hit->GetComponent<Marker>(), nullptr);
    // The nearest plate is at distance 11, just past the limit of 10.5.
    EXPECT_FALSE(Physics::Raycast(forward, 10.5f));
}

TEST_F(PhysicsTest, MeshSurfacesAreHitFromBehindToo) {
    Plate("p", 0);
    // The ray comes from the other side of the square, so a test that skipped back faces would
    // miss it.
    auto hit = Physics::Raycast(Ray{{0, 0, 10}, {0, 0, -1}});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 10.0f, 1e-4);
}

TEST_F(PhysicsTest, RaycastAllGivesOneHitPerColliderSortedByDistance) {
    // The ray runs along the shared diagonal of the square's two triangles, so the
    // plate is hit by both: it must still be listed once.
    Plate("c", 7);
    Plate("a", -3);
    Plate("b", 2);
    // Distances are 7 for a, 12 for b and 17 for c, while the creation order was c, a, b; the
    // result has to be sorted.
    auto hits = Physics::RaycastAll(Ray{{0.1f, 0.1f, -10}, {0, 0, 1}});
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].gameObject()->Name(), "a");
    EXPECT_EQ(hits[1].gameObject()->Name(), "b");
    EXPECT_EQ(hits[2].gameObject()->Name(), "c");
    EXPECT_NEAR(hits[1].distance, 12.0f, 1e-4);
    auto diagonal = Physics::RaycastAll(Ray{{0, 0, -10}, {0, 0, 1}});
    EXPECT_EQ(diagonal.size(), 3u);
}

TEST_F(PhysicsTest, LayerMasksSelectColliders) {
    Plate("default", 1, 0);
    Plate("borders", 2, 8);
    // Bit n of the mask stands for layer n. The plate on layer 0 is nearer, but 1u << 8 lets the
    // ray pass through it to the one on layer 8.
    auto hit = Physics::Raycast(forward, Physics::Infinity, 1u << 8);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject()->Name(), "borders");
    EXPECT_FALSE(Physics::Raycast(forward, Physics::Infinity, 1u << 3));
    EXPECT_EQ(Physics::RaycastAll(forward, Physics::Infinity, ~(1u << 8)).size(), 1u);
}

TEST_F(PhysicsTest, AMovedColliderIsFoundAtItsNewPlace) {
    auto* p = Plate("p", 0);
    // This query makes sure the old position has been in use before the move, so a stale placement
    // would be noticed.
    ASSERT_TRUE(Physics::Raycast(forward));
    p->transform().SetLocalPosition({5, 0, 0});
    EXPECT_FALSE(Physics::Raycast(forward));
    auto moved = Physics::Raycast(Ray{{5, 0, -10}, {0, 0, 1}});
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->gameObject(), p);
}

TEST_F(PhysicsTest, ScaleAndParentTransformsPlaceTheCollider) {
    auto* parent = runtime.CreateObject("parent");
    parent->transform().SetLocalPosition({10, 0, 0});
    parent->transform().SetLocalScale({4, 4, 4});
    auto* child = Plate("child", 0);
    // With false the child keeps its local values and lands at the parent's x = 10. Scaled by 4
    // the half width 0.5 becomes 2, so the square spans x from 8 to 12: 11.5 hits and 12.5 misses.
    child->SetParent(parent, false);
    EXPECT_TRUE(Physics::Raycast(Ray{{11.5f, 0, -10}, {0, 0, 1}}));  // inside the scaled square
    EXPECT_FALSE(Physics::Raycast(Ray{{12.5f, 0, -10}, {0, 0, 1}}));
}

TEST_F(PhysicsTest, DisabledAndDestroyedCollidersLeaveTheWorld) {
    auto* p = Plate("p", 0);
    size_t before = Physics::ColliderCount();
    p->GetComponent<MeshCollider>()->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(forward));
    EXPECT_EQ(Physics::ColliderCount(), before - 1);
    p->GetComponent<MeshCollider>()->SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast(forward));
    p->SetActive(false);
    EXPECT_FALSE(Physics::Raycast(forward));
    // The object is made active again first, so that its disappearance afterwards is due to the
    // destroy alone.
    p->SetActive(true);
    runtime.DestroyImmediate(p);
    EXPECT_FALSE(Physics::Raycast(forward));
    EXPECT_EQ(Physics::ColliderCount(), before - 1);
}

TEST_F(PhysicsTest, SphereCastTouchesWhatARayMisses) {
    auto* ball = runtime.CreateObject("ball");
    // The centre is 0.8 from the ray and the radius 0.5, so the ray misses by 0.3. A cast of
    // radius 0.4 reaches 0.9 and touches; one of 0.2 reaches 0.7 and does not.
    ball->transform().SetLocalPosition({0.8f, 0, 0});
    ball->AddComponent<SphereCollider>()->SetRadius(0.5f);
    Ray ray{{0, 0, -10}, {0, 0, 1}};
    EXPECT_FALSE(Physics::Raycast(ray));
    auto hit = Physics::SphereCast(ray, 0.4f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject(), ball);
    EXPECT_FALSE(Physics::SphereCast(ray, 0.2f));
}

// A mesh reports a touch per triangle and a sphere; each collider is listed once, at its
// first touch, nearest first.
TEST_F(PhysicsTest, SphereCastAllGivesTheFirstTouchOfEachColliderSortedByDistance) {
    Plate("far", 6);
    Plate("near", -2);
    auto* ball = runtime.CreateObject("ball");
    ball->transform().SetLocalPosition({0.8f, 0, 2});
    ball->AddComponent<SphereCollider>()->SetRadius(0.5f);
    // Touches come at 7.6 for the near plate, about 11.59 for the ball and 15.6 for the far plate.
    // The ball's value is 12 minus the square root of 0.9² - 0.8², since its centre lies beside
    // the path.
    auto hits = Physics::SphereCastAll(forward, 0.4f);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].gameObject()->Name(), "near");
    EXPECT_EQ(hits[1].gameObject(), ball);
    EXPECT_EQ(hits[2].gameObject()->Name(), "far");
    EXPECT_NEAR(hits[0].distance, 10.0f - 2.0f - 0.4f, 1e-3);
    EXPECT_NEAR(hits[0].point.z, -2.0f, 1e-3);
    EXPECT_LT(hits[1].distance, hits[2].distance);
    // The single cast agrees with the first of the list; a short cast lists only what it reaches.
    EXPECT_EQ(Physics::SphereCast(forward, 0.4f)->gameObject()->Name(), "near");
    EXPECT_EQ(Physics::SphereCastAll(forward, 0.4f, 9.0f).size(), 1u);
    // A radius of zero gives no hits, although a ray on the same line would hit the plates; it
    // does not turn into a ray cast.
    EXPECT_TRUE(Physics::SphereCastAll(forward, 0.0f).empty());
}

TEST_F(PhysicsTest, OverlapSphereAndBox) {
    auto* box = runtime.CreateObject("box");
    box->transform().SetLocalPosition({3, 0, 0});
    box->AddComponent<BoxCollider>()->SetSize({2, 2, 2});
    auto* ball = runtime.CreateObject("ball");
    ball->transform().SetLocalPosition({-3, 0, 0});
    ball->AddComponent<SphereCollider>()->SetRadius(1);
    Plate("plate", 0);

    // SetSize takes full lengths, so the box spans x from 2 to 4, and this sphere reaches down to
    // 3.5.
    auto atBox = Physics::OverlapSphere({4.5f, 0, 0}, 1.0f);
    ASSERT_EQ(atBox.size(), 1u);
    EXPECT_EQ(atBox[0]->gameObject(), box);
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 3}, 1.0f).empty());
    // A small sphere above the plate's face touches the surface only when it reaches it.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0.2f}, 0.3f).size(), 1u);
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0.5f}, 0.3f).empty());

    // The second argument holds half lengths: the query spans x from -5 to 5 and takes in the box,
    // the ball and the plate.
    auto wide = Physics::OverlapBox({0, 0, 0}, {5, 0.5f, 0.5f});
    EXPECT_EQ(wide.size(), 3u);
    auto masked = Physics::OverlapBox({0, 0, 0}, {5, 0.5f, 0.5f}, glm::quat(1, 0, 0, 0), 1u << 4);
    EXPECT_TRUE(masked.empty());
}

TEST_F(PhysicsTest, MovingOrReparentingAnAncestorMovesTheCollider) {
    auto* parent = runtime.CreateObject("parent");
    auto* other = runtime.CreateObject("other");
    other->transform().SetLocalPosition({20, 0, 0});
    auto* child = Plate("child", 0);
    child->SetParent(parent, false);
    ASSERT_TRUE(Physics::Raycast(forward));
    parent->transform().SetLocalPosition({5, 0, 0});
    EXPECT_FALSE(Physics::Raycast(forward));
    EXPECT_TRUE(Physics::Raycast(Ray{{5, 0, -10}, {0, 0, 1}}));
    // The child's local position does not change here, yet its world x goes from 5 to 20. Watching
    // local values alone would leave the collider at the old place.
    child->SetParent(other, false);  // same local values, new parent
    EXPECT_FALSE(Physics::Raycast(Ray{{5, 0, -10}, {0, 0, 1}}));
    EXPECT_TRUE(Physics::Raycast(Ray{{20, 0, -10}, {0, 0, 1}}));
}

TEST_F(PhysicsTest, MoreChangesThanCanBeListedStillPlaceEveryCollider) {
    auto* p = Plate("p", 0);
    ASSERT_TRUE(Physics::Raycast(forward));
    std::vector<GameObject*> crowd;
    for (int i = 0; i < 5000; ++i) crowd.push_back(runtime.CreateObject("o"));
    // This move is followed by 5000 others before the next query, so it is the oldest pending
    // change and must still take effect.
    p->transform().SetLocalPosition({5, 0, 0});
    for (auto* o : crowd) o->transform().SetLocalPosition({1, 1, 1});
    EXPECT_FALSE(Physics::Raycast(forward));
    EXPECT_TRUE(Physics::Raycast(Ray{{5, 0, -10}, {0, 0, 1}}));
    runtime.DestroyImmediate(crowd[0]);  // destroyed after changing: never handed out
    // No query runs between this move and the destroy, so the object is gone while its change is
    // still pending.
    crowd[1]->transform().SetLocalPosition({2, 2, 2});
    runtime.DestroyImmediate(crowd[1]);
    EXPECT_TRUE(Physics::Raycast(Ray{{5, 0, -10}, {0, 0, 1}}));
}

TEST_F(PhysicsTest, OrientedBoxOverlapFillsTheCallersBuffer) {
    auto* a = Plate("a", 0);
    auto* b = Plate("b", 3);
    Plate("masked", 6, 4);
    std::array<Collider*, 8> buffer{};
    // Collects the names in the first n slots, the part the query filled. The set makes order
    // irrelevant but would also hide duplicates, which is why n is checked separately.
    auto names = [&](size_t n) {
        std::set<std::string> out;
        for (size_t i = 0; i < n; ++i) out.insert(buffer[i]->gameObject()->Name());
        return out;
    };

    // Meshes wholly inside, each once although each reports two triangles; the mask keeps the third out.
    size_t n = Physics::OverlapBoxNonAlloc({0, 0, 3}, {2, 2, 4}, glm::quat(1, 0, 0, 0), buffer, 1u);
    EXPECT_EQ(names(n), (std::set<std::string>{"a", "b"}));
    EXPECT_EQ(n, 2u);
    // This box lies within the face of b and contains none of its corners, so testing vertices
    // alone would find nothing.
    n = Physics::OverlapBoxNonAlloc({0, 0, 3}, {0.2f, 0.2f, 0.2f}, glm::quat(1, 0, 0, 0), buffer, 1u);
    ASSERT_EQ(n, 1u);
    EXPECT_EQ(buffer[0]->gameObject(), b);

    // A long thin box turned 45 degrees: pointing at the plate it touches it; turned the other
    // way its bounds still cover part of the plate, but the box itself misses.
    const glm::vec3 center{1.2f, 0, 1.2f}, thin{0.1f, 0.1f, 2.0f};
    n = Physics::OverlapBoxNonAlloc(center, thin, glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0)), buffer, 1u);
    ASSERT_EQ(n, 1u);
    EXPECT_EQ(buffer[0]->gameObject(), a);
    EXPECT_EQ(Physics::OverlapBoxNonAlloc(center, thin, glm::angleAxis(glm::radians(-45.0f), glm::vec3(0, 1, 0)), buffer, 1u), 0u);

    // A box holding only one corner of a plate.
    n = Physics::OverlapBoxNonAlloc({0.6f, 0.6f, 0}, {0.2f, 0.2f, 0.1f}, glm::quat(1, 0, 0, 0), buffer, 1u);
    ASSERT_EQ(n, 1u);
    EXPECT_EQ(buffer[0]->gameObject(), a);
    EXPECT_EQ(Physics::OverlapBoxNonAlloc({0.8f, 0.8f, 0}, {0.2f, 0.2f, 0.1f}, glm::quat(1, 0, 0, 0), buffer, 1u), 0u);

    // A full buffer stops the query; an empty one takes nothing.
    std::array<Collider*, 1> one{};
    // Two plates match but there is one slot. The return value counts what was written, not what
    // matched, so a full buffer may mean that there was more.
    EXPECT_EQ(Physics::OverlapBoxNonAlloc({0, 0, 3}, {2, 2, 4}, glm::quat(1, 0, 0, 0), one, 1u), 1u);
    EXPECT_EQ(Physics::OverlapBoxNonAlloc({0, 0, 3}, {2, 2, 4}, glm::quat(1, 0, 0, 0), std::span<Collider*>{}, 1u), 0u);

    // A moved plate is found at its new place.
    b->transform().SetLocalPosition({10, 0, 3});
    n = Physics::OverlapBoxNonAlloc({0, 0, 3}, {2, 2, 4}, glm::quat(1, 0, 0, 0), buffer, 1u);
    EXPECT_EQ(names(n), (std::set<std::string>{"a"}));
}
