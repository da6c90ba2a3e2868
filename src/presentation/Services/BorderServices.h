#pragma once
// The gameplay's view of the planet's border look: forwards to the planet's border
// material controller and border painter. A planet or component that is missing turns
// the call into nothing.
// Controllers take the first implementer they find, so it is listed before any stand-in.
#include "engine/core/TypeRegistry.h"
#include "framework/EntitySystem/IEntityComponentInit.h"
#include "gameplay/Services/PresentationServices.h"

class SystemHandler;

namespace TQ::Gameplay::Planet {
class PlanetSystem;
}

namespace TQ::Presentation::Services {

class BorderServices : public Engine::Object,
                       public IEntityComponentInit,
                       public TQ::Gameplay::Services::IBorderMaterialController,
                       public TQ::Gameplay::Services::ICountryBorderPaintType {
public:
    void Initialize(EntitySystem& system) override;
    // Tests: a planet outside any system list.
    void SetPlanet(TQ::Gameplay::Planet::PlanetSystem* planet) { _planet = planet; }

    void SetSelectionType(TQ::Gameplay::Planet::CountrySelectionType type) override;
    void SetTargetZoomMultiplier(float multiplier) override;
    void SetPaintType(TQ::Gameplay::Planet::CountrySelectionType type) override;

private:
    template <class T>
    T* Part() const;

    SystemHandler* _systems = nullptr;
    TQ::Gameplay::Planet::PlanetSystem* _planet = nullptr;
};

}  // namespace TQ::Presentation::Services
