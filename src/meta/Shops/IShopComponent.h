#pragma once
// A part of the shop screens that the shop system sets up (not the host: the shop system
// does, in list order).
#include "framework/EntitySystem/IEntityComponent.h"

class EntitySystem;

namespace TQ::Gameplay::Shops {

class IShopComponent : public virtual IEntityComponent {
public:
    virtual ~IShopComponent() = default;
    virtual void Initialize(EntitySystem& system) = 0;
};

}  // namespace TQ::Gameplay::Shops
