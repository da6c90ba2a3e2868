#pragma once
// The data asset of one kind of pickup: the template the spawners create. What a pickup
// pays comes with the wallet rewards of the meta-game.
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Template.h"
#include "gameplay/Services/CollectableServices.h"

namespace TQ::Gameplay::Interactables {

class CollectableData : public Engine::Object, public TQ::Gameplay::Services::ICollectableData {
public:
    const Engine::TemplateRef& ObjectPrefab() const override { return _objectPrefab; }
    void SetObjectPrefab(std::string path) { _objectPrefab.path = std::move(path); }

    static void Reflect(Engine::TypeBuilder<CollectableData>& t);

private:
    Engine::TemplateRef _objectPrefab;
};

}  // namespace TQ::Gameplay::Interactables
