/*
 * Switches a region's border renderers and reports real state changes to listeners.
 */
#include "world/Presentation/CountryBorderGroup.h"

namespace TQ::Gameplay::Planet {

void CountryBorderGroup::SetActive(bool active) {
    // Runs even when the state is unchanged, so renderers added since then are brought into line.
    for (auto* r : Renderers)
        if (r) r->SetEnabled(active);
    if (active == _active) return;
    OnActiveChanged.Invoke(REGION_KEY, active);
    _active = active;
}

}  // namespace TQ::Gameplay::Planet

ENGINE_TYPE(TQ::Gameplay::Planet::CountryBorderGroup, "TQ.Gameplay.Planet.CountryBorderGroup",
            TQ::Gameplay::Planet::PlanetMeshLODGroup);
