#pragma once
// A component acting every TickTime() seconds of level time: at most one tick per frame,
// in the first frame whose level time is strictly past the next tick; the next tick is
// scheduled from the tick's own time, so missed periods are not caught up.
#include "engine/core/TypeRegistry.h"
#include "framework/EntitySystem/IEntityComponentUpdate.h"

// SystemHandler::SetTickablesActive pauses every tickable of the scene at once.
class TickableEntity : public Engine::Object, public IEntityComponentUpdate {
public:
    bool IsTicking() const { return isTicking; }
    // With ResetTick the period restarts from now, whichever way the flag goes.
    void SetIsTicking(bool value);

    void Update(float dt, EntitySystem& system) override;

    static void Reflect(Engine::TypeBuilder<TickableEntity>& t);

    bool ResetTick = false;

protected:
    virtual float TickTime() = 0;
    virtual void Tick() = 0;

    double nextTick = 0;  // level time of the next tick

private:
    bool isTicking = true;
};
