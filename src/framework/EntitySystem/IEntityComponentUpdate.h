#pragma once
#include "framework/EntitySystem/IEntityComponent.h"

class EntitySystem;

// Called every frame once the host is initialised; delta is the scaled frame time in seconds.
class IEntityComponentUpdate : public virtual IEntityComponent {
public:
    virtual void Update(float delta, EntitySystem& system) = 0;
};
