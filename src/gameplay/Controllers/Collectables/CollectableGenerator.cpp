/*
 * Runs an endless coroutine that counts _delay down and places a pickup under the planet.
 * Initialize finds the planet and starts the loop, Spawn builds the pickup and keeps a weak
 * reference to it, and its collection draws a new _delay and passes the event on. That weak
 * reference holds back the next spawn for as long as the pickup's object lives.
 */
#include "gameplay/Controllers/Collectables/CollectableGenerator.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/scene/Runtime.h"
#include "engine/time/Time.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "framework/GlobalUtils/ObjectCoroutine.h"
#include "framework/GlobalUtils/SphereObject.h"
#include "gameplay/Controllers/Collectables/CollectableAssets.h"
#include "world/Planet/PlanetSystem.h"
#include "engine/core/TypeReflection.h"

namespace TQ::Gameplay::Controllers {

namespace {

// A uniform height z with a uniform angle spreads points evenly over the sphere. The circle at
// height z has radius sqrt(1 - z * z): z = 0.6 and phi = 0 give (0.8, 0, 0.6). The max keeps
// rounding from putting a negative number under the root.
glm::vec3 RandomOnUnitSphere(Engine::Random& random) {
    const float z = random.Range(-1.0f, 1.0f);
    const float phi = random.Range(0.0f, 6.2831853f);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return glm::vec3(r * std::cos(phi), r * std::sin(phi), z);
}

}  // namespace

void CollectableGenerator::Initialize(EntitySystem& system) {
    if (SystemHandler* systems = system.Systems())
        if (auto* planet = systems->GetSystemOfType<TQ::Gameplay::Planet::PlanetSystem>()) _planet = planet->gameObject();
    if (!system.gameObject()) return;
    // A host from an earlier call is used again rather than doubled.
    auto* host = _couroutine.Get();
    if (!host) host = ObjectCoroutine::CreateFor(system.transform());
    _couroutine = host;
    host->StartNew(Generation(), true);
}

Services::ICollectable* CollectableGenerator::CurrentCollectable() const {
    // The reference is held as a SphereObject, so this casts across to the pickup interface; an
    // expired reference gives null.
    return dynamic_cast<Services::ICollectable*>(_currentCollectable.Get());
}

Engine::Sequence CollectableGenerator::Generation() {
    for (;;) {
        // The countdown also runs while a pickup lives. After a draw of 40 seconds the next spawn
        // is due 40 seconds after the tap, even if the old object lingers for a moment.
        _delay -= Engine::Time::DeltaTime();
        if (_delay < 0.0f && !_currentCollectable) Spawn();
        co_await Engine::NextFrame();
    }
}

void CollectableGenerator::Spawn() {
    Engine::GameObject* planet = _planet.Get();
    // Leaving early changes neither _delay nor _currentCollectable, so Generation tries again on
    // the next frame.
    if (!planet || _collectables.empty()) return;
    auto& random = Engine::Random::Global();
    const auto& data = _collectables[size_t(random.Range(0, int(_collectables.size())))];
    if (!data) return;
    Engine::GameObject* object = planet->runtime().Instantiate(data->ObjectPrefab().path, planet);
    auto* collectable = object ? object->GetComponent<Services::ICollectable>() : nullptr;
    if (!collectable) {
        // Without this, each retry would leave another useless object under the planet.
        if (object) planet->runtime().Destroy(object);
        return;
    }
    Engine::Transform& t = object->transform();
    Engine::GameObject* points = _points.Get();
    if (points && points->ChildCount() > 0) {
        // A position local to the point's parent is reused as one local to the planet, so the two
        // frames have to agree.
        t.SetLocalPosition(points->Child(size_t(random.Range(0, int(points->ChildCount()))))->transform().LocalPosition());
        collectable->Sphere().ExecuteRotate(false);
    } else {
        t.SetLocalPosition(glm::vec3(0.0f));
        // Each component becomes an angle between -360 and 360 degrees: (0.8, 0, 0.6) turns into
        // (288, 0, 216).
        t.SetLocalEulerAngles(RandomOnUnitSphere(random) * 360.0f);
    }
    _currentCollectable = &collectable->Sphere();
    collectable->Initialize(*data);
    collectable->OnCollected() += [this](Services::ICollectable& c) { CollectableInteracted(c); };
}

void CollectableGenerator::CollectableInteracted(Services::ICollectable& collectable) {
    _delay = Engine::Random::Global().Range(_timeSpawn.x, _timeSpawn.y);
    SphereObject& sphere = collectable.Sphere();
    _onCollectableInteracted.Invoke(&sphere, "simple", sphere.transform().LocalPosition());
}

void CollectableGenerator::Reflect(Engine::TypeBuilder<CollectableGenerator>& t) {
    t.Field("_points", &CollectableGenerator::_points).Field("_delay", &CollectableGenerator::_delay).Custom([](CollectableGenerator& g, const Engine::Json& f) {
        // ReadDataList returns an empty list for a missing field, so the check keeps kinds that
        // are already set. The range needs none, as it is its own fallback.
        if (f.contains("_collectables")) g._collectables = CollectableAssets::ReadDataList(f, "_collectables");
        g._timeSpawn = CollectableAssets::ReadRange(f, "_timeSpawn", g._timeSpawn);
    });
}

}  // namespace TQ::Gameplay::Controllers

ENGINE_TYPE(TQ::Gameplay::Controllers::CollectableGenerator, "TQ.Gameplay.Controllers.CollectableGenerator",
            TQ::Gameplay::Controllers::ICollectableGenerator);
