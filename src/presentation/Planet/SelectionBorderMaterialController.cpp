/*
 * Decides which shared material each region border is drawn with. Init indexes the borders and
 * regions; after that, filter, setting and distance changes end in FiltersChanged, which gives a
 * filter's regions a copy of its material and the remaining regions the default. The default
 * depends on two switches, graphics on or off and near or far. The destructor removes both
 * listeners, as they capture this.
 */
#include "presentation/Planet/SelectionBorderMaterialController.h"

#include "engine/core/TypeReflection.h"
#include "framework/Settings/SettingsSystem.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "presentation/Planet/CountryBorderGroup.h"
#include "world/Countries/ICountry.h"
#include "world/Countries/IRegion.h"
#include "world/Planet/PlanetSystem.h"

namespace TQ::Gameplay::Planet {

void SelectionBorderMaterialController::Init(PlanetSystem& planet) {
    _planet = &planet;
    _systems = planet.Systems();
    if (auto* filters = SelectionFilter::Of(planet)) {
        _filters = filters;
        _listener = filters->OnFiltersChanged.Add([this](const SelectionFilter::FilterList& f) { FiltersChanged(f); });
    }
    _borders.clear();
    for (auto* border : planet.CountryBorders) _borders.push_back(CountryBorderGroup::Of(border));
    _bordersByKey.clear();
    // The first border of a key wins, as a walk of the list would find it.
    for (auto* b : _borders)
        if (b) _bordersByKey.emplace(b->REGION_KEY, b);
    // Provisional: SettingsChanged at the end of Init picks the default again.
    _defaultMaterial = planet.SecondBorderMaterial;
    // Works on a copy, so the planet's own material keeps its rim shader. A source named Border
    // gives BorderFar, and a null source gives null.
    auto rimless = [](const std::shared_ptr<Engine::Material>& source) -> std::shared_ptr<Engine::Material> {
        if (!source) return nullptr;
        auto copy = Engine::Material::CopyFrom(*source);
        copy->SetName(source->Name() + "Far");
        copy->SetRimShader("");
        return copy;
    };
    _farBorderMaterial = rimless(planet.BorderMaterial);
    _farSecondMaterial = rimless(planet.SecondBorderMaterial);
    _allRegions.clear();
    for (const auto& r : planet.Regions)
        if (r) _allRegions.push_back(r->Key());
    _regionIndices.clear();
    _regionBorders.clear();
    // A key may occur more than once, so it maps to each of its indices: for A, B, A the key A has
    // 0 and 2. _regionBorders runs parallel to _allRegions, with null for a region without a
    // border, and needs _bordersByKey filled first.
    for (size_t i = 0; i < _allRegions.size(); ++i) {
        _regionIndices[_allRegions[i]].push_back(i);
        _regionBorders.push_back(Border(_allRegions[i]));
    }
    // The stored setting (on while none is stored); the settings' start-up replay, later in
    // the boot, brings the real value. Without a settings system it counts as on.
    auto* settings = _systems ? _systems->GetSystemOfType<TQ::Settings::SettingsSystem>() : nullptr;
    if (settings) {
        _settings = settings;
        _settingsListener = settings->OnValueChanged += [this](const std::string& key) {
            if (key == _graphicSetting) SettingsChanged(TQ::Settings::SettingsSystem::LoadSetting(key, false));
        };
    }
    // Comes last because it repaints the borders, which needs the indices and far materials built
    // above.
    SettingsChanged(settings ? TQ::Settings::SettingsSystem::LoadSetting(_graphicSetting, true) : true);
}

SelectionBorderMaterialController::~SelectionBorderMaterialController() {
    if (auto* filters = _filters.Get(); filters && _listener) filters->OnFiltersChanged.Remove(_listener);
    if (auto* settings = _settings.Get()) settings->OnValueChanged.Remove(_settingsListener);
}

void SelectionBorderMaterialController::SettingsChanged(bool graphicsOn) {
    _graphicsOn = graphicsOn;
    PickDefault();
}

void SelectionBorderMaterialController::SetFar(bool far) {
    // Reporting the same distance again costs no repaint.
    if (far == _far) return;
    _far = far;
    PickDefault();
}

// Near takes the planet's BorderMaterial with graphics on and SecondBorderMaterial with graphics
// off; far takes the rimless copies of the same two. Before Init there is no planet, so a call
// just leaves the flags set for later.
void SelectionBorderMaterialController::PickDefault() {
    if (!_planet) return;
    if (_far)
        _defaultMaterial = _graphicsOn ? _farBorderMaterial : _farSecondMaterial;
    else
        _defaultMaterial = _graphicsOn ? _planet->BorderMaterial : _planet->SecondBorderMaterial;
    // With a filter list the event brings its filters back into FiltersChanged; without one, the
    // empty list gives the default to the regions that have a border.
    if (auto* filters = _filters.Get()) filters->TriggerChangeEvent();
    else FiltersChanged({});
}

CountryBorderGroup* SelectionBorderMaterialController::Border(const std::string& key) const {
    auto it = _bordersByKey.find(key);
    return it == _bordersByKey.end() ? nullptr : it->second;
}

void SelectionBorderMaterialController::Assign(CountryBorderGroup* border, const std::shared_ptr<Engine::Material>& material) {
    if (!border || border->Renderers.empty() || !border->Renderers[0]) return;  // keys without a border are skipped
    auto* renderer = border->Renderers[0];
    // Compares pointers, so a new copy with equal values still counts as a change.
    if (renderer->SharedMaterial() != material) renderer->SetSharedMaterial(material);
}

void SelectionBorderMaterialController::Assign(const std::string& key, const std::shared_ptr<Engine::Material>& material) const {
    Assign(Border(key), material);
}

void SelectionBorderMaterialController::FiltersChanged(const SelectionFilter::FilterList& filters) {
    // One mark per region index; 1 means that a filter named the region.
    _inFilter.assign(_allRegions.size(), 0);
    for (const auto& filter : filters) {
        if (!filter) continue;
        auto regions = filter->GetRegions(_systems);
        if (!regions) continue;
        for (const auto& key : *regions)
            if (auto it = _regionIndices.find(key); it != _regionIndices.end())
                for (size_t i : it->second) _inFilter[i] = 1;
        // The marks are set before this point, so a filter without a material still keeps the
        // default off its regions, and they stay as they were.
        auto source = filter->GetBorderMaterial();
        if (!source) continue;
        // One copy per change, shared by the filter's regions so they still draw as one batch.
        auto material = Engine::Material::CopyFrom(*source);
        if (_far) material->SetRimShader("");
        // Filters are applied in list order, so a region named by two of them ends with the
        // material of the later one that has any.
        for (const auto& key : *regions) Assign(key, material);
    }
    // Runs after the filters, when the marks are complete; painting the default earlier would set
    // filtered borders twice.
    for (size_t i = 0; i < _allRegions.size(); ++i)
        if (!_inFilter[i]) Assign(_regionBorders[i], _defaultMaterial);
}

void SelectionBorderMaterialController::Reflect(Engine::TypeBuilder<SelectionBorderMaterialController>& t) {
    t.Field("_graphicSetting", &SelectionBorderMaterialController::_graphicSetting);
}

}  // namespace TQ::Gameplay::Planet

ENGINE_TYPE(TQ::Gameplay::Planet::SelectionBorderMaterialController, "TQ.Gameplay.Planet.SelectionBorderMaterialController",
            TQ::Gameplay::Planet::IPlanetComponentInit);
