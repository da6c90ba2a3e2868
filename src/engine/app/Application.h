#pragma once
// The loop driver: opens the backend, runs frames until --frames is reached, the runtime is
// asked to quit (window closed) or the backend fails, then runs the quit lifecycle.
//   Application::Run(options, runtime, backend) -> process exit code (0 on a clean run)
//   Application::Setup(options): data directory, random seed; false when it cannot start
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
};

}  // namespace Engine
