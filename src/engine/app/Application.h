#pragma once
// The loop driver: opens the backend, runs frames until --frames is reached, the runtime is
// asked to quit (window closed; SIGTERM, SIGINT or SIGHUP) or the backend fails, then runs
// the quit lifecycle.
//   Application::Setup(options): data directory (created, and checked for writes), random
//     seed, locale, signal handlers; false when it cannot start
//   Application::Run(options, runtime, backend) -> process exit code: 0 on a clean run; 1
//     when the backend failed or a save did not reach the disk during the run (the reason
//     is logged)
#include <csignal>
#include <string>

#include "engine/app/AppOptions.h"
#include "engine/app/Backend.h"

namespace Engine {

class Runtime;

class Application {
public:
    static bool Setup(const AppOptions& options);
    static int Run(const AppOptions& options, Runtime& runtime, Backend& backend);
    // The options of this run (defaults before Setup).
    static const AppOptions& Options();
    // From now on SIGTERM, SIGINT and SIGHUP ask the running loop to quit (a signal before
    // the first frame quits at the first frame). Run installs them too, and puts the earlier
    // handlers back when it ends.
    static void CatchQuitSignals();
    // The signal that asked to quit, or 0.
    static int QuitSignal();
    // The game's version ("0.1.0", the CMake project's); SetVersion replaces it (tests),
    // an empty text brings the built-in one back.
    static const std::string& Version();
    static void SetVersion(std::string version);
    // The frame rate the window keeps to, in frames per second; 0 (the start) leaves the pace
    // to the display. A frame shorter than the target's length waits out the rest.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
    // What a frame that took frameSeconds still waits for the target; 0 without a target.
    static double FrameWait(double frameSeconds);
};

}  // namespace Engine
