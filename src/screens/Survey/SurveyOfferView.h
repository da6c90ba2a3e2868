#pragma once
// Binds the inspection rules to the offer panel and the running inspections' strip. An
// unexplored region offered for inspection opens the offer with its price and whether the
// wallet can pay; the offer then follows the region's orbling every frame and hides while
// the region lies on an inactive part of the planet. A wallet change refreshes the offer
// only while it is on screen. The strip mirrors the controller's list; a tap on one of its
// elements flies to that inspection.
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/WeakRef.h"
#include "framework/Economy/Base/BigNumber.h"
#include "framework/EntitySystem/IEntityComponentDisable.h"
#include "framework/EntitySystem/IEntityComponentInit.h"
#include "framework/EntitySystem/IEntityComponentUpdate.h"
#include "framework/GlobalUtils/SphereObject.h"
#include "gameplay/Services/SurveyServices.h"

namespace Engine {
class Camera;
}
namespace TQ::Gameplay::Controllers {
class InspectionSystem;
}
namespace TQ::Gameplay::Currency {
class Wallet;
}
namespace TQ::Gameplay::Planet {
class CountryHandler;
class PlanetChunkSystem;
}  // namespace TQ::Gameplay::Planet

namespace TQ::UI {

class CurrentInspectionsPanel;
class InspectionPanel;

class InspectionSystemView : public Engine::Object,
                             public IEntityComponentInit,
                             public IEntityComponentUpdate,
                             public IEntityComponentDisable {
public:
    using BigNumber = TQ::Gameplay::Base::BigNumber;

    // Queries
    SphereObject* PivotPoint() const { return _pivotPoint.Get(); }
    const BigNumber& CurrentCost() const { return _currentCost; }

    // Changes
    void Initialize(EntitySystem& system) override;
    void Update(float delta, EntitySystem& system) override;
    void Disable() override;
    void SetCamera(Engine::Camera* camera);
    void RegionToInspectSelected(SphereObject* pivot, const BigNumber& cost);
    void RegionToInspectDeselected();
    void InspectionDataChanged(const std::vector<TQ::Gameplay::Services::InpectionUIData>& data);
    void WalletChanged();

private:
    bool CanPay() const;
    bool PivotInView() const;

    TQ::Gameplay::Controllers::InspectionSystem* _inspectionSystem = nullptr;
    CurrentInspectionsPanel* _currentInspectionsPanel = nullptr;
    InspectionPanel* _inspectionPanel = nullptr;
    TQ::Gameplay::Planet::PlanetChunkSystem* _chunkSystem = nullptr;
    Engine::WeakRef<SphereObject> _pivotPoint;
    bool _hasPivot = false;
    Engine::Camera* _camera = nullptr;
    Engine::WeakRef<Engine::Component> _cameraLife;
    BigNumber _currentCost;
    Engine::WeakRef<TQ::Gameplay::Currency::Wallet> _wallet;
    Engine::ListenerId _walletListener = 0;
};

}  // namespace TQ::UI
