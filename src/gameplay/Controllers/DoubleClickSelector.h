#pragma once
// Remembers the region selected last for a short window: a deselection of that same
// region inside the window forgets it. Holds the camera animation and a view zoom for a
// double-tap view; it moves no camera itself.
#include <memory>

#include "engine/core/Event.h"
#include "engine/core/TypeRegistry.h"
#include "framework/EntitySystem/IEntityComponentInit.h"
#include "framework/EntitySystem/IEntityComponentUpdate.h"
#include "world/Countries/ICountry.h"

namespace TQ::Gameplay::Planet {
class CountryHandler;
}
namespace TQ::Gameplay::Services {
class ICameraAnimationComponent;
}

namespace TQ::Gameplay::Controllers {

class DoubleClickSelector : public Engine::Object, public IEntityComponentInit, public IEntityComponentUpdate {
public:
    // Queries
    float ViewZoom() const { return _viewZoom; }
    float SelectCoolDown() const { return _selectCoolDown; }
    // Seconds left of the window; 0 or less when closed.
    float Delay() const { return _delay; }
    const std::shared_ptr<ICountry>& LastCountry() const { return _lastCountry; }
    const std::shared_ptr<IRegion>& LastRegion() const { return _lastRegion; }
    TQ::Gameplay::Services::ICameraAnimationComponent* CameraAnimation() const { return _cameraAnimation; }

    // Changes
    void Initialize(EntitySystem& system) override;
    void Update(float delta, EntitySystem& system) override;
    void RegionSelected(const std::shared_ptr<ICountry>& country, const std::shared_ptr<IRegion>& region);
    void RegionDeselected(const std::shared_ptr<ICountry>& country, const std::shared_ptr<IRegion>& region);
    // Tests and authoring.
    void SetTimes(float viewZoom, float selectCoolDown) {
        _viewZoom = viewZoom;
        _selectCoolDown = selectCoolDown;
    }

    static void Reflect(Engine::TypeBuilder<DoubleClickSelector>& t);

private:
    float _viewZoom = 0.0f;
    float _selectCoolDown = 0.0f;
    float _delay = 0.0f;
    std::shared_ptr<ICountry> _lastCountry;
    std::shared_ptr<IRegion> _lastRegion;
    TQ::Gameplay::Services::ICameraAnimationComponent* _cameraAnimation = nullptr;
    TQ::Gameplay::Planet::CountryHandler* _countryHandler = nullptr;
};

}  // namespace TQ::Gameplay::Controllers
