/*
 * The flag changes before the hook runs, so OnShown and OnHidden already see the new Show().
 */
#include "framework/Dev/DevModule.h"

#include "engine/core/TypeReflection.h"

namespace TQ::Gameplay::Dev {

void DevModule::SetShow(bool value) {
    if (value == show) return;
    show = value;
    if (value) OnShown();
    else OnHidden();
}

}  // namespace TQ::Gameplay::Dev

ENGINE_TYPE(TQ::Gameplay::Dev::DevModule, "TQ.Gameplay.Dev.DevModule");
