#pragma once
// Drives the two shared border materials: the fade value by zoom every frame, and in
// one-country mode a palette where only the selected region's country keeps its colour.
#include <glm/vec4.hpp>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "presentation/Planet/CountryBorderPainter.h"
#include "world/Planet/IPlanetComponent.h"

namespace TQ::Gameplay::CameraSystem {
class CameraMovementComponent;
}

namespace TQ::Gameplay::Planet {

class BorderMaterialController : public Engine::Object, public IPlanetComponentInit, public IPlanetComponentUpdate {
public:
    CountrySelectionType SelectionType() const { return _selectionType; }
    float ZoomMultiplier() const { return _zoomMultiplier; }
    const std::shared_ptr<Engine::Texture2D>& OneCountryPalette() const { return _oneCountryPalette; }

    void Init(PlanetSystem& planet) override;
    // Fade = min(zoom x multiplier + start value, 1) on both materials, then the multiplier eases.
    void Update(float delta, PlanetSystem& planet) override;
    void SetSelectionType(CountrySelectionType type);
    void SetTargetZoomMultiplier(float multiplier) { _targetZoomMultiplier = multiplier; }
    void SetCameraMovement(CameraSystem::CameraMovementComponent* movement) { _cameraMovement = movement; }
    // In one-country mode: the selected country alone in colour, lines drawn full.
    void RegionSelected(const std::shared_ptr<ICountry>& country);

    static void Reflect(Engine::TypeBuilder<BorderMaterialController>& t);

private:
    CountrySelectionType _selectionType = CountrySelectionType::ONLY_REGION;
    glm::vec4 _neutralColor{0.55f, 0.55f, 0.55f, 1.0f};
    float _startValue = 0.0f;
    std::string _fadeKey = "_Fade";
    float _targetZoomMultiplier = 1.0f;
    float _zoomMultiplier = 1.0f;
    CameraSystem::CameraMovementComponent* _cameraMovement = nullptr;
    PlanetSystem* _planet = nullptr;
    std::vector<std::shared_ptr<Engine::Material>> _borderMaterials;
    std::shared_ptr<Engine::Texture2D> _countryPalette;
    std::shared_ptr<Engine::Texture2D> _oneCountryPalette;
};

}  // namespace TQ::Gameplay::Planet
