/*
 * Sets shader values on the planet's border materials from two sources: the camera's zoom, read on
 * each Update, and region selections announced by the country handler. Init must run first, since
 * it collects the materials, the shared palette and the camera component that the other methods
 * read. SetSelectionType and RegionSelected swap the same two material properties, "_CountryColor"
 * and "_FullLine", so whichever ran last decides how the borders look.
 */
#include "presentation/Planet/BorderMaterialController.h"

#include <algorithm>

#include "engine/core/TypeReflection.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "presentation/CameraSystem/CameraController.h"
#include "presentation/CameraSystem/CameraMovementComponent.h"
#include "world/Countries/ICountry.h"
#include "world/Countries/IRegion.h"
#include "world/Planet/CountryHandler.h"
#include "world/Planet/PlanetSystem.h"

namespace TQ::Gameplay::Planet {

void BorderMaterialController::Init(PlanetSystem& planet) {
    _planet = &planet;
    _targetZoomMultiplier = 1.0f;
    _borderMaterials = {planet.BorderMaterial, planet.SecondBorderMaterial};
    _countryPalette = planet.CountryPalette;
    CountryHandler* handler = nullptr;
    if (planet.TryGetEntityComponent(handler) && handler)
        handler->OnRegionSelected += [this](const auto& country, const auto&, float) { RegionSelected(country); };
    // A camera movement handed in through SetCameraMovement before Init is kept; the lookup only
    // fills a gap.
    if (!_cameraMovement && planet.Systems())
        if (auto* camera = planet.Systems()->GetSystemOfType<CameraSystem::CameraController>())
            camera->TryGetEntityComponent(_cameraMovement);
}

void BorderMaterialController::Update(float delta, PlanetSystem&) {
    // Without a camera the zoom counts as 0, which leaves the fade at the start value, capped at
    // 1.
    float zoom = _cameraMovement ? _cameraMovement->Zoom() : 0.0f;
    float fade = std::min(zoom * _zoomMultiplier + _startValue, 1.0f);
    for (const auto& m : _borderMaterials)
        if (m) m->SetFloat(_fadeKey, fade);
    // Clamping the step to 0..1 keeps the multiplier from overshooting its target on a long frame.
    // From 1 towards 3 with a delta of 0.5 it becomes 2, then 2.5.
    _zoomMultiplier += std::clamp(delta, 0.0f, 1.0f) * (_targetZoomMultiplier - _zoomMultiplier);
}

void BorderMaterialController::SetSelectionType(CountrySelectionType type) {
    _selectionType = type;
    // Other types leave the materials as they are until the next RegionSelected call.
    if (type != CountrySelectionType::ONLY_REGION) return;
    for (const auto& m : _borderMaterials) {
        if (!m) continue;
        m->SetFloat("_FullLine", 0.0f);
        m->SetTexture("_CountryColor", _countryPalette);
    }
}

void BorderMaterialController::RegionSelected(const std::shared_ptr<ICountry>& country) {
    if (_selectionType != CountrySelectionType::COUNTRY || !country || !_planet || !_countryPalette) return;
    // The position in Countries doubles as the palette column. A country that isn't in the list
    // keeps -1, and the whole row stays neutral.
    int index = -1;
    for (size_t i = 0; i < _planet->Countries.size(); ++i)
        if (_planet->Countries[i] == country) {
            index = int(i);
            break;
        }
    // A fresh texture is built for each selection, so the shared palette keeps its colours for the
    // return to ONLY_REGION.
    auto palette = std::make_shared<Engine::Texture2D>(_countryPalette->Width(), _countryPalette->Height());
    for (int x = 0; x < palette->Width(); ++x) palette->SetPixel(x, 0, _neutralColor);
    if (index >= 0) palette->SetPixel(index, 0, _countryPalette->GetPixel(index, 0));
    palette->SetFilter(Engine::FilterMode::Point);
    palette->SetWrap(Engine::WrapMode::Clamp);
    palette->Apply();
    _oneCountryPalette = palette;  // the previous one goes with its last user
    for (const auto& m : _borderMaterials) {
        if (!m) continue;
        m->SetTexture("_CountryColor", _oneCountryPalette);
        m->SetFloat("_FullLine", 1.0f);
    }
}

void BorderMaterialController::Reflect(Engine::TypeBuilder<BorderMaterialController>& t) {
    t.Field("_startValue", &BorderMaterialController::_startValue)
        .Field("_fadeKey", &BorderMaterialController::_fadeKey)
        .Custom([](BorderMaterialController& c, const Engine::Json& j) {
            // A missing key or a value of the wrong kind leaves the member's default in place.
            if (auto it = j.find("_selectionType"); it != j.end() && it->is_number_integer())
                c._selectionType = static_cast<CountrySelectionType>(it->get<int>());
            if (auto it = j.find("_neutralColor"); it != j.end() && it->is_array() && it->size() == 4)
                c._neutralColor = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(), (*it)[3].get<float>()};
        });
}

}  // namespace TQ::Gameplay::Planet

ENGINE_TYPE(TQ::Gameplay::Planet::BorderMaterialController, "TQ.Gameplay.Planet.BorderMaterialController",
            TQ::Gameplay::Planet::IPlanetComponentInit, TQ::Gameplay::Planet::IPlanetComponentUpdate);
