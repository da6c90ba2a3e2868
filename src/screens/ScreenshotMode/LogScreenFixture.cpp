// Screenshot mode of the gameplay log: "log" (three lines as the log system writes them, with
// the names of two countries of the planet in their colours, in the current locale). It
// hides the country selection of a first start.
#include <memory>
#include <string>

#include "engine/core/Registration.h"
#include "engine/l10n/Localization.h"
#include "engine/scene/GameObject.h"
#include "framework/UI/Base/UIContainer.h"
#include "gameplay/Controllers/Log/GameplayLogSystem.h"
#include "gameplay/Services/ScreensServices.h"
#include "screens/GameplayLog/GameplayLogPanel.h"
#include "screens/ScreenshotMode/ScreenshotMode.h"
#include "world/Planet/CountryHandler.h"

namespace TQ::UI {

namespace {

using TQ::Gameplay::Controllers::GameplayLogSystem;

void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) text.replace(at, what.size(), with);
}

std::string Line(const std::string& key, const std::shared_ptr<ICountry>& a, const std::shared_ptr<ICountry>& d, const std::string& region) {
    std::string text = Engine::Localization::GetLocalizedString("Text Localization", key);
    auto name = [](const std::shared_ptr<ICountry>& c) {
        if (!c) return std::string("?");
        return GameplayLogSystem::Colored(Engine::Localization::GetLocalizedString("Country Localization", "[" + c->Name() + "]"), c->Color());
    };
    ReplaceAll(text, "$a", name(a));
    ReplaceAll(text, "$d", name(d));
    ReplaceAll(text, "$c", name(a));
    ReplaceAll(text, "$r", region);
    return text;
}

void Log(ScreenshotMode::Scene& scene) {
    ScreenshotMode::HideCountryChoice(scene);
    auto* panel = scene.container.GetElementByType<GameplayLogPanel>();
    if (!panel) return;
    std::shared_ptr<ICountry> player, enemy;
    if (auto* countries = TQ::Gameplay::Planet::CountryHandler::From(&scene.systems)) {
        for (const auto& c : countries->Countries()) {
            if (c->Key() == "DE") player = c;
            if (c->Key() == "FR") enemy = c;
        }
    }
    std::string region = "Alsace";
    // The shortest name: a log line is one line of a fixed width.
    if (enemy) {
        std::string shortest;
        for (const auto& r : enemy->Regions()) {
            std::string name = Engine::Localization::GetLocalizedString("Region Localization", "[" + r->Name() + "]");
            if (shortest.empty() || name.size() < shortest.size()) shortest = name;
        }
        if (!shortest.empty()) region = shortest;
    }
    // Held long enough for the shot after the fade-in.
    const float hold = 3600.0f;
    panel->ShowLog(Line("[LogConquer]", player, enemy, region), hold);
    panel->ShowLog(Line("[LogRegionInspected]", enemy, nullptr, region), hold);
    panel->ShowLog(Line("[LogCountryDestroyed]", enemy, nullptr, region), hold);
}

ENGINE_REGISTER(ScreenshotMode::Registrar("log", Log));

}  // namespace

}  // namespace TQ::UI
