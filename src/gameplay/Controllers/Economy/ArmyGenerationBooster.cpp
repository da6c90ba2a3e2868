#include "gameplay/Controllers/Economy/ArmyGenerationBooster.h"

#include "engine/core/TypeReflection.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/UI/Base/UIService.h"
#include "gameplay/Controllers/Economy/RegionArmyHandler.h"
#include "gameplay/Services/FindPanel.h"
#include "gameplay/Services/IFactoryUpgradePanel.h"

namespace TQ::Gameplay::Controllers {

void ArmyGenerationBooster::Connect(EntitySystem&, SystemHandler* systems) {
    _factoryUpgradePanel = Services::FindPanel<Services::IFactoryUpgradePanel>(systems);
    if (_factoryUpgradePanel) _factoryUpgradePanel->RegisterBoostCallback([this] { BoostGeneration(); });
    if (systems) SystemHandlerExtension::TryGetEntitySystemComponent(*systems, _regionArmyHandler);
}

void ArmyGenerationBooster::ApplyFactor(float factor) {
    if (_regionArmyHandler) _regionArmyHandler->SetGenerationMultiplier(factor);
}

void ArmyGenerationBooster::RefreshButton(const std::string& time, bool interactable) {
    if (_factoryUpgradePanel) _factoryUpgradePanel->UpdateBoostButton(time, interactable);
}

Engine::Component* ArmyGenerationBooster::PanelComponent() const { return dynamic_cast<Engine::Component*>(_factoryUpgradePanel); }

void ArmyGenerationBooster::Reflect(Engine::TypeBuilder<ArmyGenerationBooster>& t) {
    t.Field("_armyGenerationMultiplier", &ArmyGenerationBooster::_armyGenerationMultiplier)
        .Field("_coolDownTime", static_cast<float ArmyGenerationBooster::*>(&ArmyGenerationBooster::_coolDownTime));
}

}  // namespace TQ::Gameplay::Controllers

ENGINE_TYPE(TQ::Gameplay::Controllers::ArmyGenerationBooster, "TQ.Gameplay.Controllers.ArmyGenerationBooster", IEntityComponentInit,
            IEntityComponentUpdate);
