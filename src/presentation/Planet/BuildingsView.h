#pragma once
// The buildings' objects on the planet as the battle display needs them: every object of
// one region shown or hidden at once, whatever the zoom.
#include <string>

#include "engine/core/TypeRegistry.h"
#include "world/Planet/IPlanetComponent.h"

namespace TQ::Gameplay::Planet {

class BuildingsHandler;

class BuildingsView : public Engine::Object, public IPlanetComponentInit {
public:
    void Init(PlanetSystem& planet) override;
    // Nothing for a region without buildings.
    void SetActiveRegionBuidlings(const std::string& regionKey, bool active);

    static void Reflect(Engine::TypeBuilder<BuildingsView>& t);

private:
    bool _enabled = true;
    BuildingsHandler* _buildings = nullptr;
};

}  // namespace TQ::Gameplay::Planet
