// Screenshot mode "select_country": the first start's grid with a country chosen as a tap on
// its tile chooses it (the Central African Republic, a long name in every language), so the
// page turns to it, its tile is underlined and the approve button shows.
#include "engine/core/Registration.h"
#include "engine/scene/GameObject.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/UI/Base/UIContainer.h"
#include "gameplay/Controllers/PlayerCountryHandler.h"
#include "screens/CountrySelection/SelectCountryPanel.h"
#include "screens/ScreenshotMode/ScreenshotMode.h"

namespace TQ::UI {

namespace {

void SelectCountry(ScreenshotMode::Scene& scene) {
    auto* grid = scene.container.GetElementByType<SelectCountryPanel>();
    auto* player = SystemHandlerExtension::GetEntitySystemComponent<TQ::Gameplay::Controllers::PlayerCountryHandler>(scene.systems);
    // A saved game has no grid: the mode needs a fresh data folder.
    if (!grid || !player || !grid->gameObject()->ActiveSelf()) return;
    player->SelectCountryByKey("CF");
}

ENGINE_REGISTER(ScreenshotMode::Registrar("select_country", SelectCountry));

}  // namespace

}  // namespace TQ::UI
