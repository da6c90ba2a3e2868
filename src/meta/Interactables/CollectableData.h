#pragma once
// The data asset of one kind of pickup: the template the spawners create and what a tap pays
// (its currencies times a multiplier drawn from a range, plus the income times a multiplier).
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/TypeRegistry.h"
#include "engine/scene/Template.h"
#include "framework/Economy/Currency/ResourceValue.h"
#include "gameplay/Services/CollectableServices.h"

namespace TQ::Gameplay::Interactables {

class CollectableData : public Engine::Object, public TQ::Gameplay::Services::ICollectableData {
public:
    const Engine::TemplateRef& ObjectPrefab() const override { return _objectPrefab; }
    void SetObjectPrefab(std::string path) { _objectPrefab.path = std::move(path); }
    const std::vector<Currency::ResourceValue>& Resources() const { return _resources; }
    // Lower and upper bound of the drawn multiplier, both included.
    glm::vec2 ResourceMultiplier() const { return _resourceMultiplier; }
    float SoftMultiplier() const { return _softMultiplier; }
    void SetPay(std::vector<Currency::ResourceValue> resources, glm::vec2 multiplier, float softMultiplier) {
        _resources = std::move(resources);
        _resourceMultiplier = multiplier;
        _softMultiplier = softMultiplier;
    }

    static void Reflect(Engine::TypeBuilder<CollectableData>& t);

private:
    Engine::TemplateRef _objectPrefab;
    std::vector<Currency::ResourceValue> _resources;
    glm::vec2 _resourceMultiplier{1.0f, 1.0f};
    float _softMultiplier = 0.0f;
};

}  // namespace TQ::Gameplay::Interactables
