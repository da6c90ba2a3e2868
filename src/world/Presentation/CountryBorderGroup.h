#pragma once
// The border object of one region: its detail-level meshes, owner and region keys, and
// its renderers. Shown state starts false.
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/render/MeshRenderer.h"
#include "world/Presentation/PlanetMeshLODGroup.h"

namespace TQ::Gameplay::Planet {

class CountryBorderGroup : public PlanetMeshLODGroup {
public:
    std::string COUNTRY_KEY;
    std::string REGION_KEY;
    std::vector<Engine::MeshRenderer*> Renderers;
    // (region key, shown), raised only on a change of state.
    Engine::Event<const std::string&, bool> OnActiveChanged;

    const std::string& Key() const { return REGION_KEY; }
    bool Shown() const { return _active; }

    // Enables or disables every renderer; announces and stores the state when it changes.
    void SetActive(bool active);

private:
    bool _active = false;
};

}  // namespace TQ::Gameplay::Planet
