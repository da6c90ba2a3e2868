#pragma once
// Gives the regions of each active selection filter that filter's border material (a new
// copy at every change) and every other region the default border material.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"
#include "world/Planet/IPlanetComponent.h"
#include "world/Planet/SelectionFilter.h"

class SystemHandler;

namespace TQ::Gameplay::Planet {

class CountryBorderGroup;

class SelectionBorderMaterialController : public Engine::Object, public IPlanetComponentInit {
public:
    const std::shared_ptr<Engine::Material>& DefaultMaterial() const { return _defaultMaterial; }

    void Init(PlanetSystem& planet) override;
    void FiltersChanged(const SelectionFilter::FilterList& filters);
    // The graphics setting: on uses the border material, off the second one; then redraws.
    void SettingsChanged(bool graphicsOn);

    static void Reflect(Engine::TypeBuilder<SelectionBorderMaterialController>& t);

private:
    CountryBorderGroup* Border(const std::string& key) const;
    void Assign(const std::string& key, const std::shared_ptr<Engine::Material>& material) const;

    std::vector<std::string> _allRegions;
    std::string _graphicSetting;
    std::shared_ptr<Engine::Material> _defaultMaterial;
    std::vector<CountryBorderGroup*> _borders;
    SystemHandler* _systems = nullptr;
    PlanetSystem* _planet = nullptr;
    Engine::ListenerId _listener = 0;
};

}  // namespace TQ::Gameplay::Planet
