#pragma once
// Stand-ins for the planet presentation's detail-level groups and border objects, for tests
// of the layers below it: they keep the meshes, the keys and the shown state, show a level
// through the object's mesh holder and draw nothing. The planet lists PlainPlanetMeshFactory
// where the game lists its PlanetMeshFactory.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "world/Planet/IPlanetComponent.h"
#include "world/Services/PlanetPresentationServices.h"

namespace TestSupport {

class PlainMeshLevels : public Engine::Component, public virtual TQ::Gameplay::Planet::IMeshLevels {
public:
    void Initialize(std::vector<std::shared_ptr<Engine::Mesh>> meshes) {
        _filter = GetComponent<Engine::MeshFilter>();
        if (!_filter && gameObject()) _filter = gameObject()->AddComponent<Engine::MeshFilter>();
        _meshes = std::move(meshes);
        Switch(0);
    }
    const std::vector<std::shared_ptr<Engine::Mesh>>& Meshes() const override { return _meshes; }
    Engine::MeshFilter* Filter() const override { return _filter; }
    void Switch(int index) override {
        if (index < 0 || size_t(index) >= _meshes.size()) throw std::out_of_range("no detail level " + std::to_string(index));
        if (_filter) _filter->SetSharedMesh(_meshes[size_t(index)]);
    }

private:
    std::vector<std::shared_ptr<Engine::Mesh>> _meshes;
    Engine::MeshFilter* _filter = nullptr;
};

class PlainCountryBorder : public PlainMeshLevels, public TQ::Gameplay::Planet::ICountryBorder {
public:
    const std::string& Key() const override { return regionKey; }
    const std::string& CountryKey() const override { return countryKey; }
    Engine::GameObject* Object() const override { return gameObject(); }
    bool Shown() const override { return _shown; }
    Engine::Event<const std::string&, bool>& ActiveChanged() override { return _activeChanged; }
    // What the presentation's sub-loading does: announce a change of the shown state.
    void SetActive(bool shown) {
        if (shown == _shown) return;
        _activeChanged.Invoke(regionKey, shown);
        _shown = shown;
    }

    std::string countryKey;
    std::string regionKey;

private:
    bool _shown = false;
    Engine::Event<const std::string&, bool> _activeChanged;
};

class PlainPlanetMeshFactory : public Engine::Object,
                               public TQ::Gameplay::Planet::IPlanetComponent,
                               public TQ::Gameplay::Planet::IPlanetMeshFactory {
public:
    TQ::Gameplay::Planet::IMeshLevels& ShowLevels(Engine::GameObject& object,
                                                  std::vector<std::shared_ptr<Engine::Mesh>> meshes) override {
        auto* levels = object.GetComponent<PlainMeshLevels>();
        if (!levels) levels = object.AddComponent<PlainMeshLevels>();
        levels->Initialize(std::move(meshes));
        return *levels;
    }
    TQ::Gameplay::Planet::ICountryBorder& AddBorder(Engine::GameObject& object, std::vector<std::shared_ptr<Engine::Mesh>> meshes,
                                                    const std::string& countryKey, const std::string& regionKey,
                                                    std::shared_ptr<Engine::Material> material) override {
        auto* border = object.AddComponent<PlainCountryBorder>();
        border->Initialize(std::move(meshes));
        border->countryKey = countryKey;
        border->regionKey = regionKey;
        lastMaterial = std::move(material);
        return *border;
    }

    std::shared_ptr<Engine::Material> lastMaterial;
};

// The plain border of a region key among the planet's borders; null when there is none.
template <class Planet>
PlainCountryBorder* PlainBorder(const Planet& planet, const std::string& key) {
    for (auto* b : planet.CountryBorders)
        if (b->Key() == key) return dynamic_cast<PlainCountryBorder*>(b);
    return nullptr;
}

}  // namespace TestSupport
