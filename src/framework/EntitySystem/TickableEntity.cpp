#include "framework/EntitySystem/TickableEntity.h"

#include "engine/core/TypeReflection.h"
#include "engine/time/Time.h"

void TickableEntity::SetIsTicking(bool value) {
    isTicking = value;
    if (ResetTick) nextTick = Engine::Time::LevelTime() + TickTime();
}

void TickableEntity::Update(float, EntitySystem&) {
    if (!GlobalActive || !isTicking) return;
    double now = Engine::Time::LevelTime();
    if (now > nextTick) {
        nextTick = now + TickTime();
        Tick();
    }
}

void TickableEntity::Reflect(Engine::TypeBuilder<TickableEntity>& t) { t.Field("ResetTick", &TickableEntity::ResetTick); }

ENGINE_TYPE(TickableEntity, "TickableEntity", IEntityComponentUpdate);
