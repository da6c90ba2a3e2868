#include "framework/EntitySystem/EntitySystem.h"

#include "engine/core/TypeReflection.h"
#include "engine/time/Time.h"
#include "framework/EntitySystem/IEntityComponentDestroy.h"
#include "framework/EntitySystem/IEntityComponentDisable.h"
#include "framework/EntitySystem/IEntityComponentInit.h"
#include "framework/SystemHandler/SystemHandler.h"

void EntitySystem::Initialize(SystemHandler& handler) {
    BuildIndex();
    _systems = &handler;
    // Components added during this loop are neither initialised nor updated.
    for (const auto& component : std::vector(_componentsList)) {
        if (!component) continue;
        if (auto* init = dynamic_cast<IEntityComponentInit*>(component.get())) init->Initialize(*this);
        if (auto* update = dynamic_cast<IEntityComponentUpdate*>(component.get()))
            if (_updateSet.insert(update).second) _updateComponents.push_back(update);
    }
}

void EntitySystem::Update() {
    float delta = Engine::Time::DeltaTime();
    for (size_t i = 0; i < _updateComponents.size(); ++i) _updateComponents[i]->Update(delta, *this);
}

void EntitySystem::OnDisable() {
    for (const auto& c : std::vector(_componentsList))
        if (auto* disable = dynamic_cast<IEntityComponentDisable*>(c.get())) disable->Disable();
}

void EntitySystem::OnDestroy() {
    for (const auto& c : std::vector(_componentsList))
        if (auto* destroy = dynamic_cast<IEntityComponentDestroy*>(c.get())) destroy->Destroy();
}

IEntityComponent* EntitySystem::FindElsewhere(std::type_index type) const {
    if (!_systems) return nullptr;
    for (EntitySystem* other : _systems->GetSystemsOfType<EntitySystem>()) {
        if (other == this) continue;
        if (IEntityComponent* found = other->FindOwn(type)) return found;
    }
    return nullptr;
}

IEntityComponent* EntitySystem::FindComponent(std::type_index type, bool checkGlobalSystems) {
    if (IEntityComponent* own = FindOwn(type)) return own;
    if (!checkGlobalSystems) return nullptr;
    if (IEntityComponent* other = FindElsewhere(type)) return other;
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
