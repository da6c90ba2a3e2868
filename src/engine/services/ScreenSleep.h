#pragma once
// Whether the device may turn the screen off while the game runs (a phone's sleep time-out).
// The window backend applies it to the desktop's screen saver; headless runs only keep the
// value. The start-up scene's loader asks for a screen that never sleeps.
#include <functional>

namespace Engine {

class ScreenSleep {
public:
    using Applier = std::function<void(bool neverSleep)>;

    static bool NeverSleep() { return _neverSleep; }
    static void SetNeverSleep(bool neverSleep);
    // The backend's hook, run with the current value at once and on every change; empty to unplug.
    static void SetApplier(Applier applier);

private:
    static inline bool _neverSleep = false;
    static inline Applier _applier;
};

}  // namespace Engine
