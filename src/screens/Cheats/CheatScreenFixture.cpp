// Screenshot mode "cheats" (developer builds): the cheat panel from its template, shown. It
// hides the country selection of a first start.
#include "engine/core/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "framework/UI/Base/UIContainer.h"
#include "gameplay/Services/ScreensServices.h"
#include "screens/Cheats/CheatPanel.h"
#include "screens/ScreenshotMode/ScreenshotMode.h"

namespace TQ::UI {

namespace {

void Cheats(ScreenshotMode::Scene& scene) {
    ScreenshotMode::HideCountryChoice(scene);
    auto* object = scene.runtime.Instantiate("UI/Cheats/CheatPanel", scene.container.gameObject());
    auto* panel = object ? object->GetComponent<CheatPanel>() : nullptr;
    if (!panel) return;
    panel->Initialize();
    panel->Show();
}

ENGINE_REGISTER(ScreenshotMode::Registrar("cheats", Cheats));

}  // namespace

}  // namespace TQ::UI
