#pragma once
// Shows the selected region: outlines its border object in the owner's colour and flies
// the camera to the region's middle.
#include <glm/vec4.hpp>

#include "engine/core/TypeRegistry.h"
#include "world/Planet/IPlanetComponent.h"

namespace Engine {
class GameObject;
}

namespace TQ::Gameplay::Planet {

class CountryBorderGroup;

class SelectedRegionView : public Engine::Object, public IPlanetComponentInit {
public:
    void Init(PlanetSystem& planet) override;

    static void Reflect(Engine::TypeBuilder<SelectedRegionView>& t);

private:
    CountryBorderGroup* Border(const std::string& regionKey) const;
    void Outline(CountryBorderGroup* border, const glm::vec4& color, bool on);

    PlanetSystem* _planet = nullptr;
    float _zoom = -1.0f;        // zoom of the flight; below 0 keeps the zoom
    float _outlineWidth = 4.0f; // pixels
};

}  // namespace TQ::Gameplay::Planet
