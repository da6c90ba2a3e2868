/*
 * Polls on each update until the scene's systems are initialized, then looks up the requested
 * fixture and runs it on the active UI container.
 */
#include "screens/ScreenshotMode/ScreenshotModeRunner.h"

#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"
#include "engine/scene/Runtime.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "framework/UI/Base/UIService.h"
#include "screens/ScreenshotMode/ScreenshotMode.h"

namespace TQ::UI {

void ScreenshotModeRunner::Update() {
    const std::string& name = ScreenshotMode::Requested();
    if (_applied || name.empty()) return;
    auto* systems = runtime().FindObjectOfType<SystemHandler>();
    // Returning here leaves _applied false, so the next update tries again.
    if (!systems || !systems->IsInitialized()) return;
    // Set before the lookups below, so an unknown name or a missing container is logged once and
    // not retried in later frames.
    _applied = true;
    const ScreenshotMode::Fixture* fixture = ScreenshotMode::Find(name);
    auto* ui = systems->GetSystemOfType<UIService>();
    UIContainer* container = ui ? ui->GetActiveContainer() : nullptr;
    if (!fixture || !container) {
        Engine::Log::Error("Screenshot mode {}: {}", name, fixture ? "no active UI container" : "no such screen");
        return;
    }
    Engine::Log::Message("Screenshot mode: {}", name);
    ScreenshotMode::Scene scene{runtime(), *container, *systems};
    (*fixture)(scene);
}

}  // namespace TQ::UI

ENGINE_TYPE(TQ::UI::ScreenshotModeRunner, "TQ.UI.ScreenshotModeRunner", Engine::Component);
