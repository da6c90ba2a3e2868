/*
 * Registers the item types and binds the private fields to their data names.
 */
#include "framework/Economy/Currency/Buyable.h"

#include "engine/core/TypeReflection.h"

namespace TQ::Gameplay::Base {

ENGINE_TYPE(IBuyable, "TQ.Gameplay.Base.IBuyable", IItem);
ENGINE_TYPE(Buyable, "TQ.Gameplay.Base.Buyable", IBuyable, IItem);

void Buyable::Reflect(Engine::TypeBuilder<Buyable>& t) {
    // Binding goes straight to the members, so filling them this way does not run the virtual
    // setters.
    t.Field("key", &Buyable::key)
        .Field("displayName", &Buyable::displayName)
        .Field("explored", &Buyable::explored)
        .Field("perAdvert", &Buyable::perAdvert)
        .Field("icon", &Buyable::icon)
        .Field("price", &Buyable::price);
}

}  // namespace TQ::Gameplay::Base
