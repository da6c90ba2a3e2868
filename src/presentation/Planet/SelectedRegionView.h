#pragma once
// Flies the camera to the middle of a region the player selects (the border painter
// outlines it).
#include "engine/core/TypeRegistry.h"
#include "world/Planet/IPlanetComponent.h"

namespace Engine {
class GameObject;
}

namespace TQ::Gameplay::Planet {

class SelectedRegionView : public Engine::Object, public IPlanetComponentInit {
public:
    void Init(PlanetSystem& planet) override;

    static void Reflect(Engine::TypeBuilder<SelectedRegionView>& t);

private:
    PlanetSystem* _planet = nullptr;
    float _zoom = -1.0f;        // zoom of the flight; below 0 keeps the zoom
};

}  // namespace TQ::Gameplay::Planet
