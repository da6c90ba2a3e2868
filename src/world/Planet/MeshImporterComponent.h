#pragma once
// Loads one planet from "Planets/<name>/": the planet mesh of every detail level, the
// country data, the palettes and one border object per region. The drawn parts (the
// detail-level groups and the borders) come from the planet's mesh factory. Content that
// breaks the loader's requirements, or a planet without a mesh factory, stops the load
// with one error; the planet then stays not Initialized.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/scene/Template.h"
#include "world/Countries/CountryHolder.h"
#include "world/Planet/IPlanetComponent.h"
#include "world/Services/PlanetPresentationServices.h"

namespace TQ::Gameplay::Planet {

class MeshImporterComponent : public Engine::Object, public IPlanetComponentInit {
public:
    static constexpr const char* PATH = "Planets/";
    static constexpr const char* ContainerName = "Borders";

    void Init(PlanetSystem& planet) override { Load(planet); }
    // The whole loading sequence; false (with the error logged) when the content is unusable.
    bool Load(PlanetSystem& planet);
    // Does nothing in the running game.
    void UpdateCountries(PlanetSystem&) {}

    const std::string& PlanetName() const { return _planetName; }
    IMeshLevels* PlanetMeshFilter() const { return _mainMesh; }
    const std::vector<std::shared_ptr<Engine::Material>>& Materials() const { return _materials; }
    // A new deep copy of the authored countries at every read.
    std::vector<std::shared_ptr<ICountry>> StartCountries() const;

    void SetPlanetName(std::string name) { _planetName = std::move(name); }
    void SetCreatePhysics(bool on) { _createPhysics = on; }
    void SetColliderLayer(int layer) { _colliderLayer = layer; }
    void SetLODLevels(std::vector<std::string> levels) { _LODLevels = std::move(levels); }
    void SetBorderPrefab(std::string templatePath) { _borderPrefab.path = std::move(templatePath); }
    void SetMaterialSources(std::shared_ptr<Engine::Material> border, std::shared_ptr<Engine::Material> second);
    void SetInvisible(std::shared_ptr<Engine::Material> material, bool on);

    static void Reflect(Engine::TypeBuilder<MeshImporterComponent>& t);

private:
    bool _createPhysics = false;
    std::string _planetName;
    Engine::TemplateRef _borderPrefab;
    std::shared_ptr<Engine::Material> _bordersMaterialSource;
    std::shared_ptr<Engine::Material> _secondMaterialSource;
    std::vector<std::string> _LODLevels{"LOD0", "LOD1"};
    std::shared_ptr<Engine::Material> InvisibleMaterial;
    bool InvisibleMode = false;
    int _colliderLayer = 0;  // layer of the border colliders
    std::vector<std::shared_ptr<Engine::Material>> _materials;
    std::shared_ptr<CountryHolder> _countryHolder;
    IMeshLevels* _mainMesh = nullptr;
};

}  // namespace TQ::Gameplay::Planet
