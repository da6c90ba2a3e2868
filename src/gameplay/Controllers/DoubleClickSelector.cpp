#include "gameplay/Controllers/DoubleClickSelector.h"

#include "engine/core/TypeReflection.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "gameplay/Services/Neighbours.h"
#include "gameplay/Services/PresentationServices.h"
#include "world/Planet/CountryHandler.h"

namespace TQ::Gameplay::Controllers {

void DoubleClickSelector::Initialize(EntitySystem& system) {
    SystemHandler* systems = system.Systems();
    _countryHandler = TQ::Gameplay::Planet::CountryHandler::From(systems);
    if (_countryHandler) {
        _countryHandler->OnRegionSelected += [this](const std::shared_ptr<ICountry>& c, const std::shared_ptr<IRegion>& r, float) {
            RegionSelected(c, r);
        };
        _countryHandler->OnRegionDeselected += [this](const std::shared_ptr<ICountry>& c, const std::shared_ptr<IRegion>& r) {
            RegionDeselected(c, r);
        };
    }
    _cameraAnimation = Services::FindNeighbour<Services::ICameraAnimationComponent>(systems);
}

void DoubleClickSelector::Update(float delta, EntitySystem&) { _delay -= delta; }

void DoubleClickSelector::RegionSelected(const std::shared_ptr<ICountry>& country, const std::shared_ptr<IRegion>& region) {
    _lastCountry = country;
    _lastRegion = region;
    _delay = _selectCoolDown;
}

void DoubleClickSelector::RegionDeselected(const std::shared_ptr<ICountry>& country, const std::shared_ptr<IRegion>& region) {
    if (_delay <= 0.0f || country != _lastCountry || region != _lastRegion) return;
    _lastCountry.reset();
    _lastRegion.reset();
}

void DoubleClickSelector::Reflect(Engine::TypeBuilder<DoubleClickSelector>& t) {
    t.Field("_viewZoom", &DoubleClickSelector::_viewZoom).Field("_selectCoolDown", &DoubleClickSelector::_selectCoolDown);
}

}  // namespace TQ::Gameplay::Controllers

ENGINE_TYPE(TQ::Gameplay::Controllers::DoubleClickSelector, "TQ.Gameplay.Controllers.DoubleClickSelector", IEntityComponentInit,
            IEntityComponentUpdate);
