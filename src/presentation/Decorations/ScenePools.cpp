/*
 * Starts the two planet pools: DestroyMeshPool keeps the first instance that started, while in
 * TreePool the latest one to start takes the slot.
 */
#include "presentation/Decorations/ScenePools.h"

#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"

ENGINE_TYPE(DestroyMeshPool, "DestroyMeshPool", Engine::Component);
ENGINE_TYPE(TreePool, "TreePool", Engine::Component);

void DestroyMeshPool::Start() {
    if (!instance.Get()) instance = this;
}

void DestroyMeshPool::Reflect(Engine::TypeBuilder<DestroyMeshPool>&) {}

void TreePool::Start() {
    // Set before the checks, so a pool with no trees or no template is still reachable through
    // Instance.
    instance = this;
    if (Count <= 0) return;
    auto source = Prefab.Get();
    if (!source) {
        Engine::Log::Error("TreePool: no tree template \"" + Prefab.path + "\"");
        return;
    }
    Create(Count, *source);
}

void TreePool::Reflect(Engine::TypeBuilder<TreePool>& t) { t.Field("Count", &TreePool::Count).Field("Prefab", &TreePool::Prefab); }
