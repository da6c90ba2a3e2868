#pragma once
#include "framework/EntitySystem/IEntityComponent.h"

// Called when the host's scene object is destroyed.
class IEntityComponentDestroy : public virtual IEntityComponent {
public:
    virtual void Destroy() = 0;
};
