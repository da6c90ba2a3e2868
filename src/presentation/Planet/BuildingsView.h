#pragma once
// The buildings' objects on the planet: shown in the zoom bands the view lists, while the
// view is enabled, and only for buildings above level 0. A building follows the band that is
// current when it is made, and the battle display can still hide or show every object of one
// region at once, whatever the zoom.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "world/Planet/IPlanetComponent.h"

namespace TQ::Gameplay::Planet {

class BuildingsHandler;

class BuildingsView : public Engine::Object, public IPlanetComponentInit {
public:
    void Init(PlanetSystem& planet) override;
    void CameraStateChanged(const std::string& stateName);
    // False hides every building (the skin shop while it is open); true shows them again
    // by the last band.
    void SetEnabled(bool enabled);
    void RegionChanged();
    // Nothing for a region without buildings.
    void SetActiveRegionBuidlings(const std::string& regionKey, bool active);

    bool Enabled() const { return _enabled; }
    const std::optional<std::string>& LastState() const { return _lastState; }
    void SetViewLodLevels(std::vector<std::string> levels) { _viewLodLevels = std::move(levels); }

    static void Reflect(Engine::TypeBuilder<BuildingsView>& t);

private:
    // Every building object by the band; nothing while no band is known.
    void SetActive(const std::optional<std::string>& stateName);

    bool _enabled = true;
    std::vector<std::string> _viewLodLevels;
    BuildingsHandler* _buildings = nullptr;
    std::optional<std::string> _lastState;
};

}  // namespace TQ::Gameplay::Planet
