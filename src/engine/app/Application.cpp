/*
 * Drives one run of the game. Setup stores the options, looks for the assets and prepares the data
 * directory, random seed and locale; Run then opens the backend and repeats BeginFrame, Step and
 * EndFrame until something ends the loop. The signal handler just stores a number, which the loop
 * reads once a frame and turns into a quit request. Setup goes before Run and leaves it the
 * save-failure count to measure from; without it Run takes its own. FrameWait stands apart: it
 * works out a wait, and its caller does the waiting.
 */
#include "engine/app/Application.h"

#include <signal.h>

#include <array>
#include <atomic>
#include <cstring>
#include <optional>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/io/DataDirectory.h"
#include "engine/io/StorageHealth.h"
#include "engine/l10n/Localization.h"
#include "engine/scene/Runtime.h"

namespace Engine {
namespace {
AppOptions& Current() {
    static AppOptions o;
    return o;
}

constexpr std::array<int, 3> kQuitSignals{SIGTERM, SIGINT, SIGHUP};

// A type that a signal handler may write. A second signal before the loop looks replaces the
// first.
volatile std::sig_atomic_t g_quitSignal = 0;
// True while g_previous holds the handlers to put back. Installing twice would save OnQuitSignal
// as the earlier handler, and the real one would be lost.
bool g_caught = false;
std::array<struct sigaction, kQuitSignals.size()> g_previous{};
// Failures counted before Setup's checks, so that a failing check counts for the run.
std::optional<unsigned> g_failuresAtSetup;

extern "C" void OnQuitSignal(int signal) { g_quitSignal = signal; }

void RestoreSignals() {
    if (!g_caught) return;
    for (size_t i = 0; i < kQuitSignals.size(); ++i) ::sigaction(kQuitSignals[i], &g_previous[i], nullptr);
    g_caught = false;
}
}  // namespace

const AppOptions& Application::Options() { return Current(); }

namespace {
std::atomic<int> g_targetFrameRate{0};
}

int Application::TargetFrameRate() { return g_targetFrameRate.load(); }

void Application::SetTargetFrameRate(int framesPerSecond) { g_targetFrameRate = framesPerSecond > 0 ? framesPerSecond : 0; }

// With a target of 50, a frame of 0.015 s waits 0.020 - 0.015 = 0.005 s; one of 0.030 s is late
// and waits 0.
double Application::FrameWait(double frameSeconds) {
    int target = g_targetFrameRate.load();
    if (target <= 0) return 0.0;
    double wait = 1.0 / double(target) - frameSeconds;
    return wait > 0.0 ? wait : 0.0;
}

void Application::CatchQuitSignals() {
    if (g_caught) return;
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < kQuitSignals.size(); ++i) ::sigaction(kQuitSignals[i], &action, &g_previous[i]);
    g_caught = true;
}

int Application::QuitSignal() { return g_quitSignal; }

namespace {
std::string& VersionText() {
    static std::string v = ORB_VERSION;
    return v;
}
}  // namespace

const std::string& Application::Version() { return VersionText(); }

void Application::SetVersion(std::string version) { VersionText() = version.empty() ? std::string(ORB_VERSION) : std::move(version); }

bool Application::Setup(const AppOptions& options) {
    Current() = options;
    // Caught before the long scene load: a signal during it ends the run at the first frame.
    CatchQuitSignals();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(Assets::Root() / "Scenes" / "BuildIndex.json", ec)) {
        Log::Error("No game assets in {} (set ORB_ASSETS to the assets folder)", Assets::Root().string());
        return false;
    }
    Log::Message("Assets: {}", Assets::Root().string());
    g_failuresAtSetup = StorageHealth::Failures();
    DataDirectory::Set(options.dataDir ? std::filesystem::path(*options.dataDir) : DataDirectory::Default());
    if (!DataDirectory::Ensure()) return false;
    Log::Message("Data directory: {}", DataDirectory::Get().string());
    // A folder that takes no writes still lets the game start; the run reports it.
    DataDirectory::CheckWritable();
    if (options.seed) Random::Global().Seed(*options.seed);
    // An unknown code is logged and the locale falls back to the preference or the system.
    if (!options.locale.empty()) Localization::SetLocale(options.locale);
    return true;
}

int Application::Run(const AppOptions& options, Runtime& runtime, Backend& backend) {
    const unsigned failuresBefore = g_failuresAtSetup.value_or(StorageHealth::Failures());
    g_failuresAtSetup.reset();
    CatchQuitSignals();
    if (!backend.Open(runtime)) {
        Log::Error("The backend could not start");
        RestoreSignals();
        return 1;
    }
    int exitCode = 0;
    long frames = 0;
    std::optional<long> last = options.frames;
    // The picture is taken on the final frame, so without a frame count the first one has to be
    // final.
    if (!last && options.screenshot) last = 1;
    for (;;) {
        double dt = backend.BeginFrame(runtime);
        if (int signal = g_quitSignal) {
            Log::Message("Quitting on signal {} ({})", signal, ::strsignal(signal));
            runtime.RequestQuit();
        }
        if (runtime.QuitRequested()) break;
        runtime.Step(dt);
        ++frames;
        // Tested after the count goes up: with N = 3 the third frame is final, and with N = 0 one
        // frame still runs, as 1 >= 0.
        bool final = last && frames >= *last;
        std::string shot = final && options.screenshot ? *options.screenshot : std::string();
        if (!backend.EndFrame(runtime, shot)) exitCode = 1;
        if (final || runtime.QuitRequested()) break;
    }
    Log::Message("Stopping after {} frames", frames);
    // Quit runs while the backend is still open and before the failures are counted, so a save
    // that fails on the way out counts too.
    runtime.Quit();
    backend.Close();
    // Cleared for the next Run in this process, which would otherwise stop at its first frame.
    g_quitSignal = 0;
    RestoreSignals();
    if (unsigned failed = StorageHealth::Failures() - failuresBefore; failed > 0) {
        Log::Error("{} save{} did not reach the disk during this run; the last one: {}", failed, failed == 1 ? "" : "s",
                   StorageHealth::LastFailure());
        exitCode = 1;
    }
    return exitCode;
}

}  // namespace Engine
