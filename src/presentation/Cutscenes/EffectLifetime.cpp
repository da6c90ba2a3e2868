/*
 * Adds up frame time and destroys its own object once the lifetime is reached.
 */
#include "presentation/Cutscenes/EffectLifetime.h"

#include "engine/core/TypeReflection.h"
#include "engine/scene/Runtime.h"
#include "engine/time/Time.h"

namespace TQ::Gameplay::Cutscenes {

ENGINE_TYPE(EffectLifetime, "TQ.Gameplay.Cutscenes.EffectLifetime", Engine::Component);

void EffectLifetime::Reflect(Engine::TypeBuilder<EffectLifetime>& t) { t.Field("_lifetime", &EffectLifetime::_lifetime); }

void EffectLifetime::Update() {
    _elapsed += Engine::Time::DeltaTime();
    // With a lifetime of 3 and frames of 0.5 s, the sixth update destroys it.
    if (_elapsed >= _lifetime && !gameObject()->IsDestroyed()) runtime().Destroy(gameObject());
}

}  // namespace TQ::Gameplay::Cutscenes
