/*
 * Sends planes from one region to another. Each Tick picks two different regions, builds a plane
 * under the planet and hands it to the Animation coroutine, which moves it through Step while it
 * grows, cruises and shrinks, and then destroys it unless ShootDown stops the flight first.
 * _flights ties a plane to its regions, and both endings drop the entry through Forget. Initialize
 * has to run first, since Tick spawns nothing without the planet system and the coroutine host.
 */
#include "gameplay/Controllers/Collectables/PlaneCreator.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/time/Time.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "framework/GlobalUtils/EulerAngles.h"
#include "framework/GlobalUtils/ObjectCoroutine.h"
#include "framework/GlobalUtils/SphereObject.h"
#include "gameplay/Controllers/Collectables/CollectableAssets.h"
#include "world/Planet/PlanetSystem.h"
#include "engine/core/TypeReflection.h"

namespace TQ::Gameplay::Controllers {

void PlaneCreator::Initialize(EntitySystem& system) {
    SystemHandler* systems = system.Systems();
    _planetSystem = systems ? systems->GetSystemOfType<TQ::Gameplay::Planet::PlanetSystem>() : nullptr;
    // Replaces the initial 30 seconds, so the first period is random as well.
    _tickTime = DrawPeriod();
    if (_planetSystem && _planetSystem->gameObject() && !_objectCoroutine)
        _objectCoroutine = ObjectCoroutine::CreateFor(_planetSystem->transform());
}

float PlaneCreator::DrawPeriod() const { return Engine::Random::Global().Range(_spawnTimeRange.x, _spawnTimeRange.y); }

void PlaneCreator::Tick() {
    // The next tick is already due one old period from now: this draw is the period after it.
    _tickTime = DrawPeriod();
    auto* host = _objectCoroutine.Get();
    // The new period is already drawn at this point, so a tick that cannot spawn still varies the
    // next one.
    if (!_planetSystem || !host || _collectables.empty()) return;
    std::vector<std::shared_ptr<IRegion>> regions;
    for (const auto& country : _planetSystem->Countries)
        regions.insert(regions.end(), country->Regions().begin(), country->Regions().end());
    // With a single region the draw for the target below would have an empty range.
    if (regions.size() < 2) return;
    auto& random = Engine::Random::Global();
    const size_t startIndex = size_t(random.Range(0, int(regions.size())));
    // Drawing from one fewer and stepping over the start gives every other region the same chance.
    // With 5 regions and start 2 the draw is 0 to 3: 0 and 1 stay, 2 and 3 become 3 and 4.
    size_t targetIndex = size_t(random.Range(0, int(regions.size()) - 1));
    if (targetIndex >= startIndex) ++targetIndex;
    const auto& start = regions[startIndex];
    const auto& target = regions[targetIndex];
    const auto& data = _collectables[size_t(random.Range(0, int(_collectables.size())))];
    if (!data) return;

    Engine::GameObject* planet = _planetSystem->gameObject();
    Engine::GameObject* object = planet->runtime().Instantiate(data->ObjectPrefab().path, planet);
    auto* collectable = object ? object->GetComponent<Services::ICollectable>() : nullptr;
    if (!collectable) {
        if (object) planet->runtime().Destroy(object);
        return;
    }
    collectable->Initialize(*data);
    const glm::vec3 from = start->MiddlePosition();
    // The cross product is the normal of the plane through the centre and both regions, which is
    // the axis of the great circle. Its direction makes a positive turn go the short way: from (1,
    // 0, 0) to (0, 1, 0) the axis is (0, 0, 1), and 90 degrees about it arrive at the target.
    glm::vec3 axis = glm::cross(from, target->MiddlePosition());
    // Regions on one line through the centre span no plane: any circle through both will do.
    if (glm::length(axis) < 1e-6f) axis = glm::cross(from, std::abs(from.y) < 0.9f * glm::length(from) ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0));
    // The axis has to become the plane's up direction, because Step turns about Up().
    object->transform().SetLocalRotation(EulerAngles::LookRotation(from, axis));

    Engine::GameObject* child = collectable->Sphere().ChildObject.Get();
    if (!child) child = object->Child(0);
    // Animation compares world positions, while MiddlePosition is local to the planet.
    const glm::vec3 targetWorld = planet->transform().TransformPoint(target->MiddlePosition());
    // Entered before the coroutine starts, so the entry exists whenever Animation or ShootDown
    // comes to Forget it.
    _flights.push_back({object, start, target});
    // The transform passed here is the key by which ShootDown stops this one flight through
    // StopFor.
    host->StartNew(Animation(object, child, targetWorld), &object->transform());
    collectable->OnCollected() += [this](Services::ICollectable& c) { ShootDown(c); };
}

void PlaneCreator::Step(Engine::Transform& plane, float dt) const {
    // About the world origin (the planet's centre) and the plane's own up axis.
    const glm::vec3 up = plane.Up();
    // At 10 degrees per second a frame of 0.1 seconds turns the plane by 1 degree, and a quarter
    // of the circle takes 9 seconds. Position and rotation get the same turn, so the plane keeps
    // its attitude along the path and its up axis stays put. Normalizing stops rounding errors
    // from adding up over many frames.
    const glm::quat turn = glm::angleAxis(glm::radians(_movementSpeed * dt), up);
    plane.SetPosition(turn * plane.Position());
    plane.SetRotation(glm::normalize(turn * plane.Rotation()));
}

// The plane or its child can be destroyed between two frames, so both come as weak references and
// are tested again after every wait.
Engine::Sequence PlaneCreator::Animation(Engine::WeakRef<Engine::GameObject> plane, Engine::WeakRef<Engine::GameObject> child, glm::vec3 target) {
    if (!plane) co_return;
    // Growth runs from half the authored scale to all of it, taking x for all three axes. A full
    // scale of 1 at speed 1 needs half a second.
    const float full = plane->transform().LocalScale().x;
    float scale = full * 0.5f;
    plane->transform().SetLocalScale(glm::vec3(scale));
    while (plane && scale < full) {
        const float dt = Engine::Time::DeltaTime();
        scale += _spawnSpeed * dt;
        plane->transform().SetLocalScale(glm::vec3(std::min(scale, full)));
        Step(plane->transform(), dt);
        co_await Engine::NextFrame();
    }
    if (plane) plane->transform().SetLocalScale(glm::vec3(full));
    while (plane && child && glm::distance(child->transform().Position(), target) > 1.0f) {
        Step(plane->transform(), Engine::Time::DeltaTime());
        co_await Engine::NextFrame();
    }
    while (plane && child && child->transform().LocalScale().x > 0.0f) {
        const float dt = Engine::Time::DeltaTime();
        // Only the child shrinks; the plane keeps its scale and goes on flying. The last step may
        // pass below zero, which ends the loop.
        child->transform().SetLocalScale(child->transform().LocalScale() - glm::vec3(_spawnSpeed * dt));
        Step(plane->transform(), dt);
        co_await Engine::NextFrame();
    }
    // A flight that runs its course raises no event. OnPlaneDestroyed is raised here only when the
    // plane vanished on the way.
    if (Engine::GameObject* p = plane.Get()) {
        Forget(p);
        p->runtime().Destroy(p);
    } else {
        OnPlaneDestroyed.Invoke();
    }
}

void PlaneCreator::ShootDown(Services::ICollectable& collectable) {
    Engine::GameObject* plane = collectable.Sphere().gameObject();
    // Stopped first, so that Animation can no longer move the plane or raise OnPlaneDestroyed a
    // second time.
    if (auto* host = _objectCoroutine.Get()) host->StopFor(&plane->transform());
    Forget(plane);
    glm::vec3 position(0.0f);
    if (Engine::GameObject* first = plane->Child(0)) {
        position = first->transform().Position();
        // Listeners get the position local to the planet, or zero when the plane has no child.
        if (_planetSystem) position = _planetSystem->transform().InverseTransformPoint(position);
    }
    _onCollectableInteracted.Invoke(&collectable.Sphere(), "plane", position);
    OnPlaneDestroyed.Invoke();
}

void PlaneCreator::Forget(const Engine::GameObject* plane) {
    // Also clears entries whose plane is already gone, such as those that vanished in mid-flight.
    std::erase_if(_flights, [plane](const Flight& f) { return !f.plane || f.plane.Get() == plane; });
}

std::vector<Engine::GameObject*> PlaneCreator::Planes() const {
    std::vector<Engine::GameObject*> out;
    for (const auto& f : _flights)
        if (auto* p = f.plane.Get(); p && !p->IsDestroyed()) out.push_back(p);
    return out;
}

// The result points into _flights, so it holds only until a flight is added or removed.
const std::shared_ptr<IRegion>* PlaneCreator::TargetOf(const Engine::GameObject* plane) const {
    for (const auto& f : _flights)
        if (f.plane.Get() == plane) return &f.target;
    return nullptr;
}

const std::shared_ptr<IRegion>* PlaneCreator::StartOf(const Engine::GameObject* plane) const {
    for (const auto& f : _flights)
        if (f.plane.Get() == plane) return &f.start;
    return nullptr;
}

void PlaneCreator::Reflect(Engine::TypeBuilder<PlaneCreator>& t) {
    t.Field("_movementSpeed", &PlaneCreator::_movementSpeed).Field("_spawnSpeed", &PlaneCreator::_spawnSpeed).Custom([](PlaneCreator& p, const Engine::Json& f) {
        // As an absent list would read as empty, kinds already set are replaced only when the
        // field exists.
        if (f.contains("_collectables")) p._collectables = CollectableAssets::ReadDataList(f, "_collectables");
        p._spawnTimeRange = CollectableAssets::ReadRange(f, "_spawnTimeRange", p._spawnTimeRange);
    });
}

}  // namespace TQ::Gameplay::Controllers

ENGINE_TYPE(TQ::Gameplay::Controllers::PlaneCreator, "TQ.Gameplay.Controllers.PlaneCreator", TickableEntity,
            TQ::Gameplay::Controllers::ICollectableGenerator);
