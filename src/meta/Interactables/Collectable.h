#pragma once
// A tappable pickup on the planet: a sphere object whose child is the visible part. Its
// colliders sit on a pick layer of their own. A tap takes it once: each entry's amount (its
// value times the drawn multiplier, plus the income times the soft multiplier, whatever the
// currency) goes to the wallet, the colliders go off, and the spawners' event, then
// OnInteract, are raised. Its CollectableDestroy takes it away; a pickup without one is
// destroyed at the end of the frame.
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "framework/GlobalUtils/SphereObject.h"
#include "framework/Economy/Base/BigNumber.h"
#include "framework/Economy/Currency/ResourceValue.h"
#include "gameplay/Services/CollectableRewardServices.h"
#include "gameplay/Services/CollectableServices.h"
#include "meta/Interactables/IInteractable.h"

class SystemHandler;

namespace TQ::Gameplay::Interactables {

class Collectable : public SphereObject,
                    public IInteractable,
                    public TQ::Gameplay::Services::ICollectable,
                    public TQ::Gameplay::Services::ICollectableResources {
public:
    // The physics layer of every pickup's colliders.
    static constexpr int PickLayer = 8;

    // Queries
    // The data the spawner made it from; null before Initialize.
    const TQ::Gameplay::Services::ICollectableData* Data() const { return _data; }
    bool Interacted() const { return _interacted; }
    SphereObject& Sphere() override { return *this; }
    int ResourceCount() const { return static_cast<int>(_resources.size()); }
    float Multiplier() const { return _multiplier; }
    // The entry's amount; the income comes from the systems of the tap (none: no income part).
    Base::BigNumber Amount(int index) const;
    // "{0}{1}": the entry's amount and its currency's sprite tag.
    std::string GetResourceString(int index) const;
    std::vector<std::string> ResourceTexts() const override;

    // Changes
    // Takes the data's pay and draws the multiplier.
    void Initialize(const TQ::Gameplay::Services::ICollectableData& data) override;
    // The tap: a second one does nothing.
    void Interact(SystemHandler* systems) override;
    void Interact() { Interact(nullptr); }
    void Awake() override;

    // Events
    Engine::Event<IInteractable&>& OnInteract() override { return _onInteract; }
    // The spawners' view of the same moment, raised first.
    Engine::Event<TQ::Gameplay::Services::ICollectable&>& OnCollected() override { return _onCollected; }

private:
    const TQ::Gameplay::Services::ICollectableData* _data = nullptr;
    bool _interacted = false;
    std::vector<Currency::ResourceValue> _resources;
    float _multiplier = 1.0f;
    float _softMultiplier = 0.0f;
    Base::BigNumber _income;
    Engine::Event<TQ::Gameplay::Services::ICollectable&> _onCollected;
    Engine::Event<IInteractable&> _onInteract;
};

}  // namespace TQ::Gameplay::Interactables
