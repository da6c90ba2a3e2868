#pragma once
// Gives the regions of each active selection filter that filter's border material (a new
// copy at every change) and every other region the default border material.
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

    static void Reflect(Engine::TypeBuilder<SelectionBorderMaterialController>& t);

private:
    CountryBorderGroup* Border(const std::string& key) const;
    void Assign(const std::string& key, const std::shared_ptr<Engine::Material>& material) const;
    static void Assign(CountryBorderGroup* border, const std::shared_ptr<Engine::Material>& material);

    std::vector<std::string> _allRegions;
    std::string _graphicSetting;
    std::shared_ptr<Engine::Material> _defaultMaterial;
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
