// Screenshot mode of the region list: "list_player" (player mode, the regions of
// the first countries with fixed powers and building icons, page 1 of 2) and
// "list_explored" (inspection mode: six rows a page, the random button). It hides
// the country selection of a first start.
#include <fmt/format.h>

#include "engine/core/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "framework/UI/Base/UIContainer.h"
#include "gameplay/Services/ScreensServices.h"
#include "screens/ScreenshotMode/ScreenshotMode.h"
#include "screens/Survey/SurveyListPanel.h"
#include "world/Countries/ICountry.h"
#include "world/Countries/IRegion.h"
#include "world/Planet/CountryHandler.h"
#include "world/Units/UnitLoader.h"

namespace TQ::UI {

namespace {

std::vector<TQ::Gameplay::Services::InspectionData> Rows(SystemHandler& systems, size_t count) {
    std::vector<TQ::Gameplay::Services::InspectionData> rows;
    auto* countries = TQ::Gameplay::Planet::CountryHandler::From(&systems);
    if (!countries) return rows;
    // Building icons as the list shows them: up to three of the game's building glyphs.
    std::vector<std::string> glyphs;
    for (const auto& [key, building] : countries->Units().BuildingsDictionary())
        if (building) glyphs.push_back(building->GlyphSprite());
    for (const auto& country : countries->Countries()) {
        for (const auto& region : country->Regions()) {
            if (rows.size() >= count) return rows;
            TQ::Gameplay::Services::InspectionData row;
            row.CountryFlag = country->LoadFlag();
            row.RegionName = region->Name().empty() ? country->Name() : region->Name();
            row.RegionKey = region->Key();
            row.CountryKey = country->Key();
            row.Strength = static_cast<int>(40 + (rows.size() * 37) % 400);
            row.ArmyData = fmt::format("{} <sprite=30>", row.Strength);
            for (size_t i = 0; i < rows.size() % 4 && !glyphs.empty(); ++i) row.BuildingsData += glyphs[(rows.size() + i) % glyphs.size()];
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

void Open(ScreenshotMode::Scene& scene, bool player) {
    ScreenshotMode::HideCountryChoice(scene);
    auto* panel = scene.container.GetElementByType<InspectionListPanel>();
    if (!panel) panel = scene.container.gameObject()->GetComponentInChildren<InspectionListPanel>(true);
    if (!panel) return;
    panel->Initialize();
    Engine::GameObject* mode = panel->gameObject()->FindChild(player ? "Modes/Player" : "Modes/Inspection");
    if (auto* button = mode ? mode->GetComponent<Engine::Button>() : nullptr) button->onClick.Invoke();
    panel->UpdateData(Rows(scene.systems, 11));
    panel->Show();
}

ENGINE_REGISTER(ScreenshotMode::Registrar("list_player", [](ScreenshotMode::Scene& scene) { Open(scene, true); }));
ENGINE_REGISTER(ScreenshotMode::Registrar("list_explored", [](ScreenshotMode::Scene& scene) { Open(scene, false); }));

}  // namespace

}  // namespace TQ::UI
