/*
 * Binds the three price numbers to their data names and registers the type, which InspectionSystem
 * loads by resource path.
 */
#include "gameplay/Controllers/Survey/SurveySettings.h"
#include "engine/core/TypeReflection.h"

namespace TQ::Gameplay::Controllers {

void InspectionSettings::Reflect(Engine::TypeBuilder<InspectionSettings>& t) {
    t.Field("_distanceMultiplier", &InspectionSettings::_distanceMultiplier)
        .Field("_inspectedMultiplier", &InspectionSettings::_inspectedMultiplier)
        .Field("_startCost", &InspectionSettings::_startCost);
}

}  // namespace TQ::Gameplay::Controllers

ENGINE_TYPE(TQ::Gameplay::Controllers::InspectionSettings, "TQ.Gameplay.Controllers.InspectionSettings");
