/*
 * Runs frames on a manual clock that Open creates and installs as the engine's clock, so Open must
 * come before BeginFrame, which advances it.
 */
#include "engine/headless/HeadlessBackend.h"

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace Engine {

bool HeadlessBackend::Open(Runtime&) {
    // The run starts at the real time and then follows its own frames only.
    _clock = std::make_shared<ManualClock>(SystemClock().UtcNow(), SystemClock().LocalOffsetSeconds(SystemClock().UtcNow()));
    Engine::Clock::Set(_clock);
    // There is no window to take a size from; this one equals Input's default.
    Input::SetScreenSize({540.0f, 960.0f});
    Audio::UseSilent();
    Log::Message("Headless run, {:.6f} s per frame", _dt);
    return true;
}

double HeadlessBackend::BeginFrame(Runtime&) {
    _clock->AdvanceSeconds(_dt);
    return _dt;
}

bool HeadlessBackend::EndFrame(Runtime& runtime, const std::string& screenshotPath) {
    // Runs before the screenshot check, so a frame that returns false has still had its GUI pass.
    GuiPass::Run(runtime, _gui);
    if (screenshotPath.empty()) return true;
    Log::Error("No screenshot in a headless run ({})", screenshotPath);
    return false;
}

void HeadlessBackend::Close() { Engine::Clock::Set(nullptr); }

}  // namespace Engine
