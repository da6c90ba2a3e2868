#pragma once
// What the world model calls in the planet presentation and the player-country
// controller, which live in higher layers and implement these.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"

class ICountry;
class IRegion;

namespace Engine {
class GameObject;
class Material;
class Mesh;
class MeshFilter;
}  // namespace Engine

namespace TQ::Gameplay::Planet {

// A scene component that shows one of its meshes by detail level (PlanetMeshLODGroup).
class IMeshLevels {
public:
    virtual ~IMeshLevels() = default;
    // Entry i is detail level i; an entry may be null.
    virtual const std::vector<std::shared_ptr<Engine::Mesh>>& Meshes() const = 0;
    // The object's mesh holder, which holds the level on show.
    virtual Engine::MeshFilter* Filter() const = 0;
    // Throws std::out_of_range for an index outside the levels.
    virtual void Switch(int index) = 0;
};

// The border object of one region (CountryBorderGroup): its scene object carries the
// region's collider, and its transform is the frame of the region's middle position.
class ICountryBorder : public virtual IMeshLevels {
public:
    // The region key.
    virtual const std::string& Key() const = 0;
    // The owner's key: set at load, repainted by the presentation on every change of owner.
    virtual const std::string& CountryKey() const = 0;
    virtual Engine::GameObject* Object() const = 0;
    // Starts hidden; the presentation shows the borders in view.
    virtual bool Shown() const = 0;
    // (region key, shown), raised on each change of the shown state.
    virtual Engine::Event<const std::string&, bool>& ActiveChanged() = 0;
};

// Makes the drawn side of a loaded planet for the loader: the detail levels of the planet
// mesh and each region's border object. A planet component of the presentation implements
// it; the loader uses the first one the planet lists.
class IPlanetMeshFactory {
public:
    virtual ~IPlanetMeshFactory() = default;
    // The object's detail-level group (added when it has none), showing level 0.
    virtual IMeshLevels& ShowLevels(Engine::GameObject& object, std::vector<std::shared_ptr<Engine::Mesh>> meshes) = 0;
    // Adds to the region's object its mesh holder, the border with the level meshes (level 0
    // shown) and both keys, and one renderer drawing with the material.
    virtual ICountryBorder& AddBorder(Engine::GameObject& object, std::vector<std::shared_ptr<Engine::Mesh>> meshes,
                                      const std::string& countryKey, const std::string& regionKey,
                                      std::shared_ptr<Engine::Material> material) = 0;
};

// The saved player-country key (the player save subject), as loaded by the save observer.
class IPlayerCountrySave {
public:
    virtual ~IPlayerCountrySave() = default;
    // None when nothing is stored.
    virtual std::optional<std::string> PlayerCountryKey() const = 0;
};

// Raised once per scene when the player's country is chosen or restored.
class IPlayerCountrySelection {
public:
    virtual ~IPlayerCountrySelection() = default;
    virtual Engine::Event<std::shared_ptr<ICountry>>& OnPlayerCountrySelected() = 0;
};

// Raised when an enemy region has been inspected.
class IRegionInspection {
public:
    virtual ~IRegionInspection() = default;
    virtual Engine::Event<std::shared_ptr<ICountry>, std::shared_ptr<IRegion>>& OnRegionInspected() = 0;
};

}  // namespace TQ::Gameplay::Planet
