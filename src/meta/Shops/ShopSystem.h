#pragma once
// Sets up every shop component of its host, in list order.
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "framework/EntitySystem/IEntityComponentInit.h"
#include "meta/Shops/IShopComponent.h"

namespace TQ::Gameplay::Shops {

class ShopSystem : public Engine::Object, public IEntityComponentInit {
public:
    const std::vector<IShopComponent*>& Shops() const { return _shops; }
    void Initialize(EntitySystem& system) override;

private:
    std::vector<IShopComponent*> _shops;
};

}  // namespace TQ::Gameplay::Shops
