#pragma once
// Switches the planet mesh and every region border to the detail level of the camera's
// zoom band: the last position in the band list naming the band, 0 when none names it.
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "world/Planet/IPlanetComponent.h"
#include "world/Services/PlanetPresentationServices.h"

namespace TQ::Gameplay::Planet {

class PlanetLODController : public Engine::Object, public IPlanetComponentInit {
public:
    void Init(PlanetSystem& planet) override;
    void CameraStateChanged(const std::string& stateName);

    // The level a band selects before it is fitted to a holder's levels.
    int LevelOf(const std::string& stateName) const;
    int CurrentLevel() const { return _currentLevel; }

    void SetLodLevels(std::vector<std::string> levels) { _lodLevels = std::move(levels); }

    static void Reflect(Engine::TypeBuilder<PlanetLODController>& t);

private:
    // A level past a holder's meshes shows its last (coarsest) one.
    static void Show(IMeshLevels* holder, int level);

    std::vector<std::string> _lodLevels;
    IMeshLevels* _mainMesh = nullptr;
    std::vector<IMeshLevels*> _borderMeshFilters;
    int _currentLevel = -1;
};

}  // namespace TQ::Gameplay::Planet
