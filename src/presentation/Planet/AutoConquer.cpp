/*
 * Registers the switch that BattleVisual checks before it prepares or shows a fight, and reflects
 * its flag.
 */
#include "presentation/Planet/AutoConquer.h"

#include "engine/core/TypeReflection.h"

namespace TQ::Gameplay::Planet {

ENGINE_TYPE(AutoConquer, "TQ.Gameplay.Planet.AutoConquer", IPlanetComponent);

void AutoConquer::Reflect(Engine::TypeBuilder<AutoConquer>& t) { t.Field("AUTO_CONQUER", &AutoConquer::AUTO_CONQUER); }

}  // namespace TQ::Gameplay::Planet
