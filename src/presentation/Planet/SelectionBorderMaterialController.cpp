#include "presentation/Planet/SelectionBorderMaterialController.h"

#include <algorithm>
#include <unordered_set>

#include "world/Countries/ICountry.h"
#include "world/Countries/IRegion.h"
#include "world/Planet/PlanetSystem.h"
#include "world/Presentation/CountryBorderGroup.h"

namespace TQ::Gameplay::Planet {

void SelectionBorderMaterialController::Init(PlanetSystem& planet) {
    _planet = &planet;
    _systems = planet.Systems();
    _listener = SelectionFilter::OnFiltersChanged.Add([this](const SelectionFilter::FilterList& f) { FiltersChanged(f); });
    _borders = planet.CountryBorders;
    _defaultMaterial = planet.SecondBorderMaterial;
    _allRegions.clear();
    for (const auto& r : planet.Regions)
        if (r) _allRegions.push_back(r->Key());
    // No settings store yet: the graphics setting counts as on.
    SettingsChanged(true);
}

void SelectionBorderMaterialController::SettingsChanged(bool graphicsOn) {
    if (!_planet) return;
    _defaultMaterial = graphicsOn ? _planet->BorderMaterial : _planet->SecondBorderMaterial;
    SelectionFilter::TriggerChangeEvent();
}

CountryBorderGroup* SelectionBorderMaterialController::Border(const std::string& key) const {
    for (auto* b : _borders)
        if (b && b->REGION_KEY == key) return b;
    return nullptr;
}

void SelectionBorderMaterialController::Assign(const std::string& key, const std::shared_ptr<Engine::Material>& material) const {
    CountryBorderGroup* border = Border(key);
    if (!border || border->Renderers.empty() || !border->Renderers[0]) return;  // keys without a border are skipped
    border->Renderers[0]->SetSharedMaterial(material);
}

void SelectionBorderMaterialController::FiltersChanged(const SelectionFilter::FilterList& filters) {
    std::unordered_set<std::string> rest(_allRegions.begin(), _allRegions.end());
    for (const auto& filter : filters) {
        if (!filter) continue;
        auto regions = filter->GetRegions(_systems);
        if (!regions) continue;
        for (const auto& key : *regions) rest.erase(key);
        auto source = filter->GetBorderMaterial();
        if (!source) continue;
        // One copy per change, shared by the filter's regions so they still draw as one batch.
        auto material = Engine::Material::CopyFrom(*source);
        for (const auto& key : *regions) Assign(key, material);
    }
    for (const auto& key : _allRegions)
        if (rest.count(key)) Assign(key, _defaultMaterial);
}

void SelectionBorderMaterialController::Reflect(Engine::TypeBuilder<SelectionBorderMaterialController>& t) {
    t.Field("_graphicSetting", &SelectionBorderMaterialController::_graphicSetting);
}

}  // namespace TQ::Gameplay::Planet

ENGINE_TYPE(TQ::Gameplay::Planet::SelectionBorderMaterialController, "TQ.Gameplay.Planet.SelectionBorderMaterialController",
            TQ::Gameplay::Planet::IPlanetComponentInit);
