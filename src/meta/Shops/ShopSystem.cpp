/*
 * Collects the host's IShopComponent entities, keeps them for Shops() and hands each one the same
 * EntitySystem.
 */
#include "meta/Shops/ShopSystem.h"

#include "engine/core/TypeReflection.h"
#include "framework/EntitySystem/EntitySystem.h"

namespace TQ::Gameplay::Shops {

void ShopSystem::Initialize(EntitySystem& system) {
    // Stored before the loop, so Shops() is already filled while the components initialize.
    _shops = system.GetEntitiesOfType<IShopComponent>();
    for (auto* shop : _shops) shop->Initialize(system);
}

}  // namespace TQ::Gameplay::Shops

ENGINE_TYPE(TQ::Gameplay::Shops::ShopSystem, "TQ.Gameplay.Shops.ShopSystem", IEntityComponentInit);
ENGINE_TYPE(TQ::Gameplay::Shops::IShopComponent, "TQ.Gameplay.Shops.IShopComponent");
