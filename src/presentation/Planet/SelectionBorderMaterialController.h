#pragma once
// Gives the regions of each active selection filter that filter's border material (a new
// copy at every change) and every other region the default border material: the border
// material with graphics on, the second one off, and at far bands a copy of it without the
// region rims (a filter's material too). Band and setting changes redraw through the filters, so a filter's material
// stays where a filter lists the region.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/scene/WeakRef.h"
#include "world/Planet/IPlanetComponent.h"
#include "world/Planet/SelectionFilter.h"

class SystemHandler;

namespace TQ::Settings {
class SettingsSystem;
}

namespace TQ::Gameplay::Planet {

class CountryBorderGroup;

class SelectionBorderMaterialController : public Engine::Object, public IPlanetComponentInit {
public:
    // The filter event outlives planets: a destroyed controller must not stay on it.
    ~SelectionBorderMaterialController() override;

    const std::shared_ptr<Engine::Material>& DefaultMaterial() const { return _defaultMaterial; }

    void Init(PlanetSystem& planet) override;
    void FiltersChanged(const SelectionFilter::FilterList& filters);
    // The graphics setting: on uses the border material, off the second one; then redraws.
    void SettingsChanged(bool graphicsOn);
    // Far bands draw the default without region rims; then redraws.
    void SetFar(bool far);
    bool Far() const { return _far; }

    static void Reflect(Engine::TypeBuilder<SelectionBorderMaterialController>& t);

private:
    CountryBorderGroup* Border(const std::string& key) const;
    void Assign(const std::string& key, const std::shared_ptr<Engine::Material>& material) const;
    static void Assign(CountryBorderGroup* border, const std::shared_ptr<Engine::Material>& material);

    std::vector<std::string> _allRegions;
    std::string _graphicSetting;
    std::shared_ptr<Engine::Material> _defaultMaterial;
    // Rimless copies of the two border materials, made once so far borders share a batch.
    std::shared_ptr<Engine::Material> _farBorderMaterial;
    std::shared_ptr<Engine::Material> _farSecondMaterial;
    bool _graphicsOn = true;
    bool _far = false;
    void PickDefault();
    std::vector<CountryBorderGroup*> _borders;
    // The same borders by region key, and the border of each entry of _allRegions: a change
    // of filters touches every region, so nothing in it searches a list.
    std::unordered_map<std::string, CountryBorderGroup*> _bordersByKey;
    std::unordered_map<std::string, std::vector<size_t>> _regionIndices;
    std::vector<CountryBorderGroup*> _regionBorders;
    std::vector<char> _inFilter;  // per entry of _allRegions, reused by every change
    SystemHandler* _systems = nullptr;
    PlanetSystem* _planet = nullptr;
    Engine::WeakRef<SelectionFilter> _filters;
    Engine::ListenerId _listener = 0;
    // The graphics switch ("_graphicSetting") of the scene's settings system.
    Engine::WeakRef<TQ::Settings::SettingsSystem> _settings;
    Engine::ListenerId _settingsListener = 0;
};

}  // namespace TQ::Gameplay::Planet
