#pragma once
// The planet: a scene system and the host of the planet components. It holds the live
// world the loader creates: countries, the flat region list, one border object per
// region, the owner-colour palette and the two border materials.
#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Texture2D.h"
#include "framework/EntitySystem/ComponentHost.h"
#include "world/Countries/CountryExceptor.h"
#include "world/Countries/ICountry.h"
#include "world/Planet/IPlanetComponent.h"
#include "world/Services/PlanetPresentationServices.h"
#include "world/Units/UnitLoader.h"

namespace TQ::Gameplay::Planet {

class PlanetSystem : public ComponentHost<IPlanetComponent, IPlanetComponentInit, IPlanetComponentUpdate> {
public:
    // Builds the registry, runs every component's Init in list order, collects update components.
    void Initialize(SystemHandler& handler) override;
    bool AllowDuplication() const override { return _allowDuplication; }
    bool AllowInheritance() const override { return false; }
    // The registry is built in Initialize, not at wake-up.
    void Awake() override {}
    void Update() override;
    void OnDisable() override;

    // Destroyed at the end of the current frame.
    void DestroyObject(Engine::GameObject* gameObject);
    void DestroyObjects(const std::vector<Engine::GameObject*>& gameObjects);

    Engine::MeshFilter* Filter();
    std::vector<std::shared_ptr<ICountry>> Countries;
    std::vector<std::shared_ptr<IRegion>> Regions;
    std::vector<ICountryBorder*> CountryBorders;
    std::shared_ptr<Engine::Texture2D> CountryPalette;
    std::shared_ptr<Engine::Texture2D> RegionsPalette;
    std::shared_ptr<Engine::Material> SecondBorderMaterial;
    std::shared_ptr<Engine::Material> BorderMaterial;
    std::vector<glm::vec2> UVs2;
    bool Initialized = false;
    // The planet's army and building tables and its country lists, read from the assets on
    // first use; tests may put their own in before the planet starts.
    UnitLoader& Units() { return _units; }
    const UnitLoader& Units() const { return _units; }
    CountryExceptor& Exceptor() { return _exceptor; }
    const CountryExceptor& Exceptor() const { return _exceptor; }
    // The army tables of the planet listed in these systems; null when there is none.
    static const UnitLoader* UnitsIn(SystemHandler* systems);

    // Tests and authoring: append a component to the list.
    template <class TC>
    TC* Add(std::shared_ptr<TC> component) { return AddEntityComponent(std::move(component)); }

    static void Reflect(Engine::TypeBuilder<PlanetSystem>& t);

private:
    bool _allowDuplication = true;
    Engine::MeshFilter* _meshFilter = nullptr;
    UnitLoader _units;
    CountryExceptor _exceptor;
};

}  // namespace TQ::Gameplay::Planet
