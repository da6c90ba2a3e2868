/*
 * Passes the planet's lifecycle on to its components and offers them shared helpers. Initialize
 * and Update go through the component host's own loops, OnDisable visits the components that
 * implement the disable interface, and each call hands over the planet itself so a component can
 * reach its siblings and the world lists.
 */
#include "world/Planet/PlanetSystem.h"

#include "engine/core/TypeReflection.h"
#include "engine/scene/Runtime.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "engine/time/Time.h"

namespace TQ::Gameplay::Planet {

const UnitLoader* PlanetSystem::UnitsIn(SystemHandler* systems) {
    auto* planet = systems ? systems->GetSystemOfType<PlanetSystem>() : nullptr;
    return planet ? &planet->Units() : nullptr;
}

void PlanetSystem::Initialize(SystemHandler& handler) {
    InitializeHost(handler, [this](IPlanetComponentInit& c) { c.Init(*this); });
}

void PlanetSystem::Update() {
    // Read once, so all components of a frame get the same step.
    float delta = Engine::Time::DeltaTime();
    UpdateEach([&](IPlanetComponentUpdate& c) { c.Update(delta, *this); });
}

void PlanetSystem::OnDisable() {
    ForEach<IPlanetComponentDisable>([this](IPlanetComponentDisable& c) { c.Disable(*this); });
}

void PlanetSystem::DestroyObject(Engine::GameObject* gameObject) {
    // Null is skipped, which lets DestroyObjects take lists with empty entries.
    if (gameObject) runtime().Destroy(gameObject);
}

void PlanetSystem::DestroyObjects(const std::vector<Engine::GameObject*>& gameObjects) {
    for (auto* o : gameObjects) DestroyObject(o);
}

Engine::MeshFilter* PlanetSystem::Filter() {
    // Only a found filter is cached; after a null result the next call looks again.
    if (!_meshFilter && gameObject()) _meshFilter = gameObject()->GetComponent<Engine::MeshFilter>();
    return _meshFilter;
}

void PlanetSystem::Reflect(Engine::TypeBuilder<PlanetSystem>& t) {
    // The component list goes through a custom reader with the raw fields, beside the plainly
    // bound flag.
    t.Field("_allowDuplication", &PlanetSystem::_allowDuplication).Custom([](PlanetSystem& host, const Engine::Json& fields) {
        ReadComponentsList(host, fields);
    });
}

}  // namespace TQ::Gameplay::Planet

using namespace TQ::Gameplay::Planet;
ENGINE_TYPE(IPlanetComponent, "TQ.Gameplay.Planet.IPlanetComponent");
ENGINE_TYPE(IPlanetComponentInit, "TQ.Gameplay.Planet.IPlanetComponentInit", IPlanetComponent);
ENGINE_TYPE(IPlanetComponentUpdate, "TQ.Gameplay.Planet.IPlanetComponentUpdate", IPlanetComponent);
ENGINE_TYPE(IPlanetComponentDisable, "TQ.Gameplay.Planet.IPlanetComponentDisable", IPlanetComponent);
ENGINE_TYPE(IChunkHandle, "TQ.Gameplay.Planet.IChunkHandle", IPlanetComponent);
ENGINE_TYPE(PlanetSystem, "TQ.Gameplay.Planet.PlanetSystem", Entity<>);
