#pragma once
#include "framework/EntitySystem/IEntityComponent.h"

// Called when the host's scene object is switched off or destroyed.
class IEntityComponentDisable : public virtual IEntityComponent {
public:
    virtual void Disable() = 0;
};
