#pragma once
// Connects the inspection offer to the inspection rules: an unexplored region offered for
// inspection opens the panel with its price, its deselection closes it; the pay button pays
// in soft currency, the ad button with a rewarded ad. The strip of running inspections
// follows the controller's list.
#include "engine/core/TypeRegistry.h"
#include "framework/EntitySystem/IEntityComponentInit.h"

namespace TQ::Gameplay::Controllers {
class InspectionSystem;
}

namespace TQ::UI {

class CurrentInspectionsPanel;
class InspectionOfferPanel;

class InspectionOfferView : public Engine::Object, public IEntityComponentInit {
public:
    void Initialize(EntitySystem& system) override;

private:
    TQ::Gameplay::Controllers::InspectionSystem* _inspectionSystem = nullptr;
    InspectionOfferPanel* _panel = nullptr;
    CurrentInspectionsPanel* _strip = nullptr;
};

}  // namespace TQ::UI
