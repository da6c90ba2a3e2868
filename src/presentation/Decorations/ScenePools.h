#pragma once
// The planet view's two pools: pieces of destroyed meshes by key, and trees.
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "framework/GlobalUtils/DictionaryPool.h"
#include "framework/GlobalUtils/Pool.h"

// The first one to start is the pool everyone uses.
class DestroyMeshPool : public DictionaryPool<DictionaryObject> {
public:
    void Start() override;
    static DestroyMeshPool* Instance() { return instance.Get(); }
    static void Reflect(Engine::TypeBuilder<DestroyMeshPool>& t);

private:
    static inline Engine::WeakRef<DestroyMeshPool> instance;
};

// A tree is a drawn mesh; at start the pool makes Count inactive copies of Prefab.
class TreePool : public Pool<Engine::MeshRenderer> {
public:
    int Count = 0;
    Engine::TemplateRef Prefab;

    void Start() override;
    static TreePool* Instance() { return instance.Get(); }
    static void Reflect(Engine::TypeBuilder<TreePool>& t);

private:
    static inline Engine::WeakRef<TreePool> instance;
};
