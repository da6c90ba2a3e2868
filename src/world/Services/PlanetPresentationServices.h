#pragma once
// What the world model calls in the planet presentation and the player-country
// controller, which live in higher layers and implement these.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "engine/physics/Physics.h"

class ICountry;
class IRegion;

namespace TQ::Gameplay::Planet {

// The camera's ray under the pointer (the camera's raycast component).
class ICameraRaycaster {
public:
    virtual ~ICameraRaycaster() = default;
    // Null while locked or when there is no pointer.
    virtual std::optional<Engine::Ray> PointerRay() const = 0;
    virtual float MaxRayDistance() const { return 50.0f; }
    virtual unsigned LayerMask() const { return Engine::Physics::AllLayers; }
};

// A raycaster whose ray is set by hand; it counts the rays asked for.
class RecordingCameraRaycaster : public ICameraRaycaster {
public:
    std::optional<Engine::Ray> ray;
    mutable int requests = 0;
    std::optional<Engine::Ray> PointerRay() const override {
        ++requests;
        return ray;
    }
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
