#pragma once
#include "framework/EntitySystem/IEntityComponent.h"

class EntitySystem;

// Called once, in list order, when the host initialises.
class IEntityComponentInit : public virtual IEntityComponent {
public:
    virtual void Initialize(EntitySystem& system) = 0;
};
