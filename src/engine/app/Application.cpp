#include "engine/app/Application.h"

#include "engine/io/DataDirectory.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/l10n/Localization.h"
#include "engine/scene/Runtime.h"

namespace Engine {
namespace {
AppOptions& Current() {
    static AppOptions o;
    return o;
}
}  // namespace

const AppOptions& Application::Options() { return Current(); }

bool Application::Setup(const AppOptions& options) {
    Current() = options;
    DataDirectory::Set(options.dataDir ? std::filesystem::path(*options.dataDir) : DataDirectory::Default());
    if (!DataDirectory::Ensure()) return false;
    Log::Message("Data directory: {}", DataDirectory::Get().string());
    if (options.seed) Random::Global().Seed(*options.seed);
    // An unknown code is logged and the locale falls back to the preference or the system.
    if (!options.locale.empty()) Localization::SetLocale(options.locale);
    return true;
}

int Application::Run(const AppOptions& options, Runtime& runtime, Backend& backend) {
    if (!backend.Open(runtime)) {
        Log::Error("The backend could not start");
        return 1;
    }
    int exitCode = 0;
    long frames = 0;
    std::optional<long> last = options.frames;
    if (!last && options.screenshot) last = 1;
    for (;;) {
        double dt = backend.BeginFrame(runtime);
        if (runtime.QuitRequested()) break;
        runtime.Step(dt);
        ++frames;
        bool final = last && frames >= *last;
        std::string shot = final && options.screenshot ? *options.screenshot : std::string();
        if (!backend.EndFrame(runtime, shot)) exitCode = 1;
        if (final || runtime.QuitRequested()) break;
    }
    Log::Message("Stopping after {} frames", frames);
    runtime.Quit();
    backend.Close();
    return exitCode;
}

}  // namespace Engine
