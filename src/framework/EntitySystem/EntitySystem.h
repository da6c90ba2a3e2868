#pragma once
// The general entity host. It indexes its components at its turn in the boot (not when its
// object wakes up), initialises them in list order and then updates the update components
// every frame with the scaled frame time. A look-up that misses here can ask the other
// EntitySystem hosts of the boot list.
#include "framework/EntitySystem/ComponentHost.h"
#include "framework/EntitySystem/IEntityComponent.h"
#include "framework/EntitySystem/IEntityComponentInit.h"
#include "framework/EntitySystem/IEntityComponentUpdate.h"

class EntitySystem : public ComponentHost<IEntityComponent, IEntityComponentInit, IEntityComponentUpdate> {
public:
    void Initialize(SystemHandler& handler) override;
    bool AllowDuplication() const override { return allowDuplication; }
    bool AllowInheritance() const override { return allowInheritance; }

    void SetAllowDuplication(bool on) { allowDuplication = on; }
    void SetAllowInheritance(bool on) { allowInheritance = on; }

    void Awake() override {}
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Reflect(Engine::TypeBuilder<EntitySystem>& t);

protected:
    // A miss yields null, or with checkGlobalSystems asks the other hosts and then fails.
    IEntityComponent* FindComponent(std::type_index type, bool checkGlobalSystems) override;
    IEntityComponent* TryFindComponent(std::type_index type, bool checkGlobalSystems) override;

private:
    IEntityComponent* FindElsewhere(std::type_index type) const;

    bool allowDuplication = false;
    bool allowInheritance = true;
};
