#pragma once
// Whether a player factory region, or an explored enemy region, lies within a radius of a
// region's middle (by the region border colliders around it).
#include "engine/core/TypeRegistry.h"
#include "world/Countries/IRegion.h"
#include "world/Planet/IPlanetComponent.h"

namespace Engine {
class GameObject;
}

namespace TQ::Gameplay::Planet {

class CountryHandler;

class PlayerCloseRegionChecker : public Engine::Object, public IPlanetComponentInit {
public:
    void Init(PlanetSystem& planet) override;
    bool IsPlayerRegionClose(const IRegion& region) const;
    bool IsEnemyRegionClose(const IRegion& region) const;

    void SetRange(float range) { _range = range; }

    static void Reflect(Engine::TypeBuilder<PlayerCloseRegionChecker>& t);

private:
    template <class Accept>
    bool AnyClose(const IRegion& region, Accept&& accept) const;

    float _range = 3.0f;
    Engine::GameObject* _parent = nullptr;
    CountryHandler* _countryHandler = nullptr;
};

}  // namespace TQ::Gameplay::Planet
