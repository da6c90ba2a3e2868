/*
 * Gates a per-frame update down to a periodic Tick, using level time and two switches: the
 * component's own flag and the scene-wide one.
 */
#include "framework/EntitySystem/TickableEntity.h"

#include "engine/core/TypeReflection.h"
#include "engine/time/Time.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/SystemHandler/SystemHandler.h"

void TickableEntity::SetIsTicking(bool value) {
    isTicking = value;
    if (ResetTick) nextTick = Engine::Time::LevelTime() + TickTime();
}

void TickableEntity::Update(float, EntitySystem& system) {
    if (!isTicking) return;
    // A host without a registry has no scene-wide switch and keeps ticking.
    if (const SystemHandler* systems = system.Systems(); systems && !systems->TickablesActive()) return;
    double now = Engine::Time::LevelTime();
    if (now > nextTick) {
        // Scheduled before Tick runs, so a Tick that changes nextTick has the last word. With a
        // TickTime of 0.5, a tick at 10.2 sets 10.7.
        nextTick = now + TickTime();
        Tick();
    }
}

void TickableEntity::Reflect(Engine::TypeBuilder<TickableEntity>& t) { t.Field("ResetTick", &TickableEntity::ResetTick); }

ENGINE_TYPE(TickableEntity, "TickableEntity", IEntityComponentUpdate);
