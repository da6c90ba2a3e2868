/*
 * Keeps one process-wide flag and pushes it to the applier on each set, even an unchanged one.
 */
#include "engine/services/ScreenSleep.h"

namespace Engine {

void ScreenSleep::SetNeverSleep(bool neverSleep) {
    _neverSleep = neverSleep;
    if (_applier) _applier(neverSleep);
}

void ScreenSleep::SetApplier(Applier applier) {
    _applier = std::move(applier);
    if (_applier) _applier(_neverSleep);
}

}  // namespace Engine
