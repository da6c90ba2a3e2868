/*
 * Answers ray, sphere-sweep and overlap queries against the colliders in the physics world. Each
 * query first syncs the world, so that moved objects count where they are now, then hands Bullet a
 * callback that filters by layer mask and collects results. Casts turn Bullet's hit fractions into
 * distances along a normalised trace. Overlaps place a temporary probe object that is never added
 * to the world, and OverlapBoxNonAlloc walks the broadphase itself to avoid the general pair test
 * where it can.
 */
#include "engine/physics/Physics.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include <glm/mat3x3.hpp>
#include <map>

#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {

namespace {

// Bullet cannot trace to infinity; this is far beyond any scene of the game.
constexpr float MaxTrace = 1.0e5f;

btVector3 Bt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
glm::vec3 Glm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }

// Relies on the user pointer set in Collider::AddToWorld; the probes below leave it null and so
// have no owner.
Collider* Owner(const btCollisionObject* o) { return o ? static_cast<Collider*>(o->getUserPointer()) : nullptr; }

// Layer 5 is bit 32, so masks 32 and 33 let it through and mask 0 lets nothing through. SetLayer
// keeps layers within 0..31, which keeps the shift defined. This replaces Bullet's own group
// filter in the callbacks below.
bool Passes(const btBroadphaseProxy* proxy, unsigned mask) {
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    auto* c = Owner(object);
    return c && (mask & (1u << c->Layer())) != 0;
}

// dir has unit length, so a hit fraction times length is a distance in world units.
struct Trace {
    glm::vec3 from, dir;
    float length;
};

// A direction of (0, 0, 5) becomes (0, 0, 1), so its length does not stretch the distance. The
// negated comparison also turns away a NaN distance, and an infinite one is cut to MaxTrace.
std::optional<Trace> MakeTrace(const Ray& ray, float maxDistance) {
    float len = glm::length(ray.direction);
    if (len <= 0.0f || !(maxDistance > 0.0f)) return std::nullopt;
    return Trace{ray.origin, ray.direction / len, std::min(maxDistance, MaxTrace)};
}

// The base class lowers its closest fraction at each hit, so Bullet can skip whatever lies farther
// away.
struct ClosestRay : btCollisionWorld::ClosestRayResultCallback {
    unsigned mask;
    ClosestRay(const btVector3& a, const btVector3& b, unsigned m) : ClosestRayResultCallback(a, b), mask(m) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return Passes(proxy, mask); }
};

// Keeps the nearest hit of each collision object; Bullet reports one per triangle.
struct NearestPerObject : btCollisionWorld::RayResultCallback {
    unsigned mask;
    std::map<const btCollisionObject*, std::pair<btScalar, btVector3>> hits;
    explicit NearestPerObject(unsigned m) : mask(m) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return Passes(proxy, mask); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // Bullet may give the normal in the object's space; the object's rotation then takes it to
        // world space.
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        auto it = hits.find(r.m_collisionObject);
        // Triangles of one mesh reported at 0.6, 0.2 and 0.9 leave a single entry, 0.2 with its
        // own normal.
        if (it == hits.end() || r.m_hitFraction < it->second.first) hits[r.m_collisionObject] = {r.m_hitFraction, n};
        m_collisionObject = r.m_collisionObject;
        return m_closestHitFraction;  // keep the whole ray
    }
};

struct ClosestSweep : btCollisionWorld::ClosestConvexResultCallback {
    unsigned mask;
    ClosestSweep(const btVector3& a, const btVector3& b, unsigned m) : ClosestConvexResultCallback(a, b), mask(m) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return Passes(proxy, mask); }
};

// Keeps the first touch of each collision object; meshes report one per triangle.
struct FirstTouchPerObject : btCollisionWorld::ConvexResultCallback {
    unsigned mask;
    struct Touch {
        btScalar fraction;
        btVector3 point, normal;
    };
    // Ordered by object address, which is why the caller sorts by distance afterwards.
    std::map<const btCollisionObject*, Touch> hits;
    explicit FirstTouchPerObject(unsigned m) : mask(m) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return Passes(proxy, mask); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        auto it = hits.find(r.m_hitCollisionObject);
        if (it == hits.end() || r.m_hitFraction < it->second.fraction)
            hits[r.m_hitCollisionObject] = {r.m_hitFraction, r.m_hitPointLocal, n};
        return m_closestHitFraction;  // keep the whole sweep
    }
};

struct Overlaps : btCollisionWorld::ContactResultCallback {
    unsigned mask;
    const btCollisionObject* probe;
    std::vector<Collider*> found;
    Overlaps(unsigned m, const btCollisionObject* p) : mask(m), probe(p) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return Passes(proxy, mask); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        // A positive distance is a gap: Bullet also reports pairs that are merely close. Zero, a
        // bare touch, counts as overlapping.
        if (cp.getDistance() > 0) return 0;
        // The probe may come as either side of the pair.
        const btCollisionObject* other = a->getCollisionObject() == probe ? b->getCollisionObject() : a->getCollisionObject();
        // One object can give many contact points, so each collider is added only once.
        if (auto* c = Owner(other); c && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        return 0;
    }
};

// The shape remains the caller's and need only last for the call. The order of the result is
// simply that in which contacts were reported.
std::vector<Collider*> Overlap(btCollisionShape& shape, const btTransform& placement, unsigned mask) {
    auto& world = PhysicsWorld::Instance();
    world.Sync();
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(placement);
    Overlaps callback(mask, &probe);
    world.World().contactTest(&probe, callback);
    return callback.found;
}

// Whether a pair test reports any touch.
struct AnyTouch : btCollisionWorld::ContactResultCallback {
    bool touched = false;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int, const btCollisionObjectWrapper*,
                             int, int) override {
        if (cp.getDistance() <= 0) touched = true;
        return 0;
    }
};

// Whether a triangle touches the box centred at the origin with half extents h, by the
// separating axes: the box's three, the triangle's normal and the nine edge crosses.
bool TriangleTouchesBox(const glm::vec3& v0, const glm::vec3& v1, const glm::vec3& v2, const glm::vec3& h) {
    // On the box's own axes the triangle's extent is compared with -h..h. With h.x = 1 and x
    // values 1.5, 2 and 3 the smallest exceeds 1, so they are apart. The comparisons are strict,
    // so a mere touch counts.
    for (int i = 0; i < 3; ++i) {
        if (std::min({v0[i], v1[i], v2[i]}) > h[i] || std::max({v0[i], v1[i], v2[i]}) < -h[i]) return false;
    }
    const glm::vec3 edges[3] = {v1 - v0, v2 - v1, v0 - v2};
    // r is the box's reach along the axis: axis (1, 1, 0) with h (1, 2, 3) gives 3, so a triangle
    // projecting onto 3.5..5 is separated. The axis needs no normalising, as both sides scale with
    // it. A zero axis, from a flat triangle or an edge parallel to a box axis, makes everything 0
    // and separates nothing.
    auto separates = [&](const glm::vec3& axis) {
        float p0 = glm::dot(axis, v0), p1 = glm::dot(axis, v1), p2 = glm::dot(axis, v2);
        float r = h.x * std::abs(axis.x) + h.y * std::abs(axis.y) + h.z * std::abs(axis.z);
        return std::min({p0, p1, p2}) > r || std::max({p0, p1, p2}) < -r;
    };
    if (separates(glm::cross(edges[0], edges[1]))) return false;
    for (const auto& e : edges) {
        if (separates(glm::vec3(0.0f, -e.z, e.y))) return false;  // x x e
        if (separates(glm::vec3(e.z, 0.0f, -e.x))) return false;  // y x e
        if (separates(glm::vec3(-e.y, e.x, 0.0f))) return false;  // z x e
    }
    return true;
}

// The box in a mesh's own space.
struct BoxInMesh {
    glm::vec3 center;
    glm::mat3 axes;  // columns: the box's axes
    glm::vec3 half;
};

// A mesh straddling the box mostly has a vertex in it, found long before every triangle
// is tested; only a mesh without one is tested triangle by triangle.
bool MeshTouches(const Mesh& mesh, const glm::vec3& scaling, const BoxInMesh& box) {
    const auto& vertices = mesh.Vertices();
    // The transpose stands for the inverse, which holds only while the axes are orthonormal.
    const glm::mat3 toBox = glm::transpose(box.axes);
    // Vertices are scaled first because the box's centre has the mesh's position and rotation
    // taken out, but not its scale.
    auto local = [&](const glm::vec3& v) { return toBox * (v * scaling - box.center); };
    for (const auto& v : vertices)
        if (glm::all(glm::lessThanEqual(glm::abs(local(v)), box.half))) return true;
    const auto& indices = mesh.Indices();
    // The bound ignores a trailing incomplete triangle, as the collider's shape does; triangles
    // that name a missing vertex are skipped.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        if (indices[i] >= vertices.size() || indices[i + 1] >= vertices.size() || indices[i + 2] >= vertices.size()) continue;
        if (TriangleTouchesBox(local(vertices[indices[i]]), local(vertices[indices[i + 1]]), local(vertices[indices[i + 2]]),
                               box.half))
            return true;
    }
    return false;
}

// Broadphase candidates of an oriented box: a candidate whose bounds lie inside the box is
// taken at once, the others only when the exact pair test finds a touch.
struct BoxCandidates : btBroadphaseAabbCallback {
    btCollisionWorld& world;
    btCollisionObject& probe;
    glm::vec3 center;
    glm::mat3 axes;  // columns: the box's axes
    glm::vec3 half;
    unsigned mask;
    // The caller's storage; only the first count entries are written.
    std::span<Collider*> results;
    size_t count = 0;

    BoxCandidates(btCollisionWorld& w, btCollisionObject& p, const glm::vec3& c, const glm::quat& r, const glm::vec3& h,
                  unsigned m, std::span<Collider*> out)
        : world(w), probe(p), center(c), axes(glm::mat3_cast(r)), half(h), mask(m), results(out) {}

    // The bits of i pick the corner: 5 is binary 101, giving hi.x, lo.y, hi.z. The box is convex,
    // so if all eight corners are in it, the bounds and the object within them are too.
    bool Inside(const btVector3& lo, const btVector3& hi) const {
        for (int i = 0; i < 8; ++i) {
            glm::vec3 corner((i & 1) ? hi.x() : lo.x(), (i & 2) ? hi.y() : lo.y(), (i & 4) ? hi.z() : lo.z());
            glm::vec3 local = glm::transpose(axes) * (corner - center);
            if (std::abs(local.x) > half.x || std::abs(local.y) > half.y || std::abs(local.z) > half.z) return false;
        }
        return true;
    }

    // Whether the bounds lie wholly apart from the box along one of their or its axes.
    bool Apart(const btVector3& lo, const btVector3& hi) const {
        // c is the offset between the two centres and e the half size of the bounds.
        glm::vec3 c = (Glm(lo) + Glm(hi)) * 0.5f - center, e = (Glm(hi) - Glm(lo)) * 0.5f;
        // World axes first. A box with halves of 1 turned 45 degrees about z reaches 0.707 + 0.707
        // = 1.414 along x, so bounds with a half size of 1 are apart once the centres differ by
        // more than 2.414.
        for (int i = 0; i < 3; ++i)
            if (std::abs(c[i]) > e[i] + std::abs(axes[0][i]) * half.x + std::abs(axes[1][i]) * half.y +
                                     std::abs(axes[2][i]) * half.z)
                return true;
        // Then the box's own axes. The edge crosses are not tried, so false means only "perhaps
        // touching" and the finer tests decide.
        for (int k = 0; k < 3; ++k) {
            const glm::vec3& a = axes[k];
            if (std::abs(glm::dot(c, a)) > half[k] + glm::dot(e, glm::abs(a))) return true;
        }
        return false;
    }

    bool process(const btBroadphaseProxy* proxy) override {
        // Guards the write below. Colliders met after the span is full are dropped, so a full
        // result may be incomplete.
        if (count >= results.size()) return false;
        if (!Passes(proxy, mask)) return true;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (object == &probe || Apart(proxy->m_aabbMin, proxy->m_aabbMax)) return true;
        bool overlaps = Inside(proxy->m_aabbMin, proxy->m_aabbMax);
        auto* mesh = dynamic_cast<MeshCollider*>(Owner(object));
        if (!overlaps && mesh && mesh->SharedMesh()) {
            // Meshes by their own vertices and triangles: the general pair test is far slower
            // on a box that swallows a large part of a mesh.
            const btTransform& placed = object->getWorldTransform();
            // The transpose of the rotation undoes it, taking world directions into the mesh's
            // space.
            btMatrix3x3 basis = placed.getBasis().transpose();
            BoxInMesh box;
            box.center = Glm(basis * (Bt(center) - placed.getOrigin()));
            // glm builds a matrix from columns, so Bullet's are passed one by one.
            glm::mat3 toMesh(Glm(basis.getColumn(0)), Glm(basis.getColumn(1)), Glm(basis.getColumn(2)));
            box.axes = toMesh * axes;
            box.half = half;
            // The scale goes to the vertices rather than into the box, which would stop being a
            // box under an uneven scale.
            overlaps = MeshTouches(*mesh->SharedMesh(), Glm(object->getCollisionShape()->getLocalScaling()), box);
        } else if (!overlaps) {
            AnyTouch touch;
            world.contactPairTest(&probe, object, touch);
            overlaps = touch.touched;
        }
        if (overlaps) results[count++] = Owner(object);
        return true;
    }
};

}  // namespace

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, unsigned layerMask) {
    auto trace = MakeTrace(ray, maxDistance);
    if (!trace) return std::nullopt;
    auto& world = PhysicsWorld::Instance();
    world.Sync();
    btVector3 from = Bt(trace->from), to = Bt(trace->from + trace->dir * trace->length);
    ClosestRay callback(from, to, layerMask);
    world.World().rayTest(from, to, callback);
    if (!callback.hasHit()) return std::nullopt;
    RaycastHit hit;
    hit.collider = Owner(callback.m_collisionObject);
    hit.point = Glm(callback.m_hitPointWorld);
    hit.normal = glm::normalize(Glm(callback.m_hitNormalWorld));
    // A fraction of 0.25 on a trace of 40 is a distance of 10.
    hit.distance = callback.m_closestHitFraction * trace->length;
    return hit;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, unsigned layerMask) {
    std::vector<RaycastHit> out;
    auto trace = MakeTrace(ray, maxDistance);
    if (!trace) return out;
    auto& world = PhysicsWorld::Instance();
    world.Sync();
    btVector3 from = Bt(trace->from), to = Bt(trace->from + trace->dir * trace->length);
    NearestPerObject callback(layerMask);
    world.World().rayTest(from, to, callback);
    for (auto& [object, h] : callback.hits) {
        RaycastHit hit;
        hit.collider = Owner(object);
        hit.distance = h.first * trace->length;
        // The callback stores no point, so it is worked out from the distance along the trace.
        hit.point = trace->from + trace->dir * hit.distance;
        hit.normal = glm::normalize(Glm(h.second));
        out.push_back(hit);
    }
    // The hits come in address order, so this puts the nearest first; colliders at equal distance
    // keep an order callers should not rely on.
    std::stable_sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return out;
}

// The distance is how far the sphere's centre travels, not how far away the contact is: radius 1
// sent straight at a wall 10 away gives about 9, with the point on the wall at 10.
std::optional<RaycastHit> Physics::SphereCast(const Ray& ray, float radius, float maxDistance, unsigned layerMask) {
    auto trace = MakeTrace(ray, maxDistance);
    // Written as a negation so that a NaN radius is refused along with zero and negative ones.
    if (!trace || !(radius > 0.0f)) return std::nullopt;
    auto& world = PhysicsWorld::Instance();
    world.Sync();
    btSphereShape sphere(radius);
    btTransform from, to;
    from.setIdentity();
    to.setIdentity();
    from.setOrigin(Bt(trace->from));
    to.setOrigin(Bt(trace->from + trace->dir * trace->length));
    ClosestSweep callback(from.getOrigin(), to.getOrigin(), layerMask);
    world.World().convexSweepTest(&sphere, from, to, callback);
    if (!callback.hasHit()) return std::nullopt;
    RaycastHit hit;
    hit.collider = Owner(callback.m_hitCollisionObject);
    hit.point = Glm(callback.m_hitPointWorld);
    hit.normal = glm::normalize(Glm(callback.m_hitNormalWorld));
    hit.distance = callback.m_closestHitFraction * trace->length;
    return hit;
}

std::vector<RaycastHit> Physics::SphereCastAll(const Ray& ray, float radius, float maxDistance, unsigned layerMask) {
    std::vector<RaycastHit> out;
    auto trace = MakeTrace(ray, maxDistance);
    if (!trace || !(radius > 0.0f)) return out;
    auto& world = PhysicsWorld::Instance();
    world.Sync();
    btSphereShape sphere(radius);
    btTransform from, to;
    from.setIdentity();
    to.setIdentity();
    from.setOrigin(Bt(trace->from));
    to.setOrigin(Bt(trace->from + trace->dir * trace->length));
    // Unlike SphereCast the sweep is not shortened by hits, so colliders behind the first one are
    // found as well.
    FirstTouchPerObject callback(layerMask);
    world.World().convexSweepTest(&sphere, from, to, callback);
    for (auto& [object, touch] : callback.hits) {
        RaycastHit hit;
        hit.collider = Owner(object);
        hit.point = Glm(touch.point);  // a sweep reports its contact points in world space
        hit.normal = glm::normalize(Glm(touch.normal));
        hit.distance = touch.fraction * trace->length;
        out.push_back(hit);
    }
    std::stable_sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return out;
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius, unsigned layerMask) {
    btSphereShape sphere(radius);
    btTransform placement;
    placement.setIdentity();
    placement.setOrigin(Bt(center));
    return Overlap(sphere, placement, layerMask);
}

std::vector<Collider*> Physics::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation,
                                           unsigned layerMask) {
    btBoxShape box(Bt(halfExtents));
    btTransform placement;
    // Origin and rotation together fill the whole transform, so it needs no setIdentity
    // beforehand.
    placement.setOrigin(Bt(center));
    placement.setRotation(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w));
    return Overlap(box, placement, layerMask);
}

// Returns how many entries of results were written, in broadphase order rather than by distance.
size_t Physics::OverlapBoxNonAlloc(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation,
                                   std::span<Collider*> results, unsigned layerMask) {
    if (results.empty()) return 0;
    // Inside and Apart compare against these as reaches; a negative one would fail the comparisons
    // wrongly.
    glm::vec3 half = glm::abs(halfExtents);
    auto& world = PhysicsWorld::Instance();
    world.Sync();
    btBoxShape box(Bt(half));
    btTransform placement;
    placement.setOrigin(Bt(center));
    placement.setRotation(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w));
    btCollisionObject probe;
    probe.setCollisionShape(&box);
    probe.setWorldTransform(placement);
    btVector3 lo, hi;
    // The world-aligned bounds of the turned box select the candidates; they are larger than the
    // box itself, hence the finer checks in process.
    box.getAabb(placement, lo, hi);
    // Normalised because the axes built from it are inverted by transposing.
    BoxCandidates candidates(world.World(), probe, center, glm::normalize(rotation), half, layerMask, results);
    world.World().getBroadphase()->aabbTest(lo, hi, candidates);
    return candidates.count;
}

// The queries above sync by themselves; this brings the world up to date without making one.
void Physics::SyncTransforms() { PhysicsWorld::Instance().Sync(); }

size_t Physics::ColliderCount() { return PhysicsWorld::Instance().Count(); }

}  // namespace Engine
