/*
 * Answers whether a region that meets some rule has a border collider near a given region. Both
 * public checks go through AnyClose, which runs the sphere query and passes each region found to a
 * predicate, with a flag for the player's ownership. Until Init has found the planet's object and
 * the country handler, the answer is false.
 */
#include "presentation/Planet/PlayerCloseRegionChecker.h"

#include "engine/core/TypeReflection.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "presentation/Planet/CountryBorderGroup.h"
#include "world/Countries/RegionTypes.h"
#include "world/Planet/CountryHandler.h"
#include "world/Planet/PlanetSystem.h"

namespace TQ::Gameplay::Planet {

void PlayerCloseRegionChecker::Init(PlanetSystem& planet) {
    _parent = planet.gameObject();
    planet.TryGetEntityComponent(_countryHandler);
}

template <class Accept>
bool PlayerCloseRegionChecker::AnyClose(const IRegion& region, Accept&& accept) const {
    if (!_parent || !_countryHandler) return false;
    auto player = _countryHandler->PlayerCountry();
    // The middle is in the planet's local space and the physics query works in world space, so it
    // goes through the planet's current transform.
    glm::vec3 centre = _parent->transform().TransformPoint(region.MiddlePosition());
    for (Engine::Collider* collider : Engine::Physics::OverlapSphere(centre, _range)) {
        auto* border = collider->gameObject()->GetComponentInParent<CountryBorderGroup>();
        if (!border) continue;
        auto other = _countryHandler->GetRegionByKey(border->Key());
        if (!other) continue;
        // Without a player country the flag is false, so no region can pass the player check.
        bool mine = player && player->GetRegion(other->Key()) != nullptr;
        if (accept(*other, mine)) return true;
    }
    return false;
}

bool PlayerCloseRegionChecker::IsPlayerRegionClose(const IRegion& region) const {
    return AnyClose(region, [](const IRegion& other, bool mine) { return mine && RegionTypes::IsFactory(other); });
}

// Whatever the player doesn't own counts as enemy here once explored.
bool PlayerCloseRegionChecker::IsEnemyRegionClose(const IRegion& region) const {
    return AnyClose(region, [](const IRegion& other, bool mine) { return !mine && other.Explored(); });
}

void PlayerCloseRegionChecker::Reflect(Engine::TypeBuilder<PlayerCloseRegionChecker>& t) {
    t.Field("_range", &PlayerCloseRegionChecker::_range);
}

}  // namespace TQ::Gameplay::Planet

ENGINE_TYPE(TQ::Gameplay::Planet::PlayerCloseRegionChecker, "TQ.Gameplay.Planet.PlayerCloseRegionChecker",
            TQ::Gameplay::Planet::IPlanetComponentInit);
