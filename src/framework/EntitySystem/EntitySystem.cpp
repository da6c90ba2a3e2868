/*
 * Drives the hosted components through their lifetime and resolves look-ups by type. Initialize,
 * Update, OnDisable and OnDestroy pass a small callback to an inherited walker, which runs it on
 * the components with the matching interface; the first two also hand over the host, so a
 * component can look up others from there. Look-ups try this host's own components first and go on
 * to other hosts only when the caller asks for it.
 */
#include "framework/EntitySystem/EntitySystem.h"

#include "engine/core/TypeReflection.h"
#include "engine/time/Time.h"
#include "framework/EntitySystem/IEntityComponentDestroy.h"
#include "framework/EntitySystem/IEntityComponentDisable.h"
#include "framework/EntitySystem/IEntityComponentInit.h"
#include "framework/SystemHandler/SystemHandler.h"

void EntitySystem::Initialize(SystemHandler& handler) {
    InitializeHost(handler, [this](IEntityComponentInit& c) { c.Initialize(*this); });
}

void EntitySystem::Update() {
    // Read once before the walk, so every component gets the same delta this frame.
    float delta = Engine::Time::DeltaTime();
    UpdateEach([&](IEntityComponentUpdate& c) { c.Update(delta, *this); });
}

void EntitySystem::OnDisable() {
    ForEach<IEntityComponentDisable>([](IEntityComponentDisable& c) { c.Disable(); });
}

void EntitySystem::OnDestroy() {
    ForEach<IEntityComponentDestroy>([](IEntityComponentDestroy& c) { c.Destroy(); });
}

// Stops at the first host with a match. It asks each through FindOwn, because a global look-up
// there would come back to this host and never end.
IEntityComponent* EntitySystem::FindElsewhere(std::type_index type) const {
    SystemHandler* systems = Systems();
    // Without a system registry there are no other hosts to ask, so the look-up counts as a miss.
    if (!systems) return nullptr;
    for (EntitySystem* other : systems->GetSystemsOfType<EntitySystem>()) {
        if (other == this) continue;
        if (IEntityComponent* found = other->FindOwn(type)) return found;
    }
    return nullptr;
}

IEntityComponent* EntitySystem::FindComponent(std::type_index type, bool checkGlobalSystems) {
    if (IEntityComponent* own = FindOwn(type)) return own;
    if (!checkGlobalSystems) return nullptr;
    if (IEntityComponent* other = FindElsewhere(type)) return other;
    // With checkGlobalSystems set the result is therefore never null; TryFindComponent is the
    // variant that returns null instead.
    throw Missing(type, " even at GLOBAL SYSTEMS!");
}

IEntityComponent* EntitySystem::TryFindComponent(std::type_index type, bool checkGlobalSystems) {
    if (IEntityComponent* own = FindOwn(type)) return own;
    return checkGlobalSystems ? FindElsewhere(type) : nullptr;
}

void EntitySystem::Reflect(Engine::TypeBuilder<EntitySystem>& t) {
    t.Field("allowDuplication", &EntitySystem::allowDuplication)
        .Field("allowInheritance", &EntitySystem::allowInheritance)
        .Custom([](EntitySystem& host, const Engine::Json& fields) { ReadComponentsList(host, fields); });
}

ENGINE_TYPE(ISystem, "ISystem");
ENGINE_TYPE(Entity<>, "Entity", Engine::Component, ISystem);
ENGINE_TYPE(EntitySystem, "EntitySystem", Entity<>);
ENGINE_TYPE(IEntityComponent, "IEntityComponent");
ENGINE_TYPE(IEntityComponentInit, "IEntityComponentInit", IEntityComponent);
ENGINE_TYPE(IEntityComponentUpdate, "IEntityComponentUpdate", IEntityComponent);
ENGINE_TYPE(IEntityComponentDisable, "IEntityComponentDisable", IEntityComponent);
ENGINE_TYPE(IEntityComponentDestroy, "IEntityComponentDestroy", IEntityComponent);
