#include "screens/ScreenshotMode/ScreenshotMode.h"

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "framework/UI/Base/UIService.h"
#include "gameplay/Services/ScreensServices.h"

namespace TQ::UI {

const std::vector<ScreenshotFixture>& ScreenshotMode::Screens() {
    static const std::vector<ScreenshotFixture> all = [] {
        std::vector<ScreenshotFixture> out;
        for (auto& f : BattleScreenFixtures()) out.push_back(std::move(f));
        return out;
    }();
    return all;
}

std::vector<std::string> ScreenshotMode::Requested() {
    std::vector<std::string> names;
    const char* value = std::getenv(EnvironmentVariable);
    std::string_view rest = value ? value : "";
    while (!rest.empty()) {
        size_t comma = rest.find(',');
        std::string_view name = rest.substr(0, comma);
        if (!name.empty()) names.emplace_back(name);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    return names;
}

bool ScreenshotMode::Apply(ScreenshotScene& scene, std::string_view names) {
    bool all = true;
    while (!names.empty()) {
        size_t comma = names.find(',');
        std::string_view name = names.substr(0, comma);
        names = comma == std::string_view::npos ? std::string_view() : names.substr(comma + 1);
        if (name.empty()) continue;
        const ScreenshotFixture* fixture = nullptr;
        for (const auto& f : Screens())
            if (f.name == name) fixture = &f;
        if (!fixture) {
            Engine::Log::Error("Screenshot mode: no screen \"{}\"", name);
            all = false;
        } else if (!fixture->fill(scene)) {
            Engine::Log::Error("Screenshot mode: the screen \"{}\" is not in this scene", name);
            all = false;
        }
    }
    return all;
}

void ScreenshotModeSwitch::Start() {
    std::vector<std::string> names = ScreenshotMode::Requested();
    if (names.empty()) return;
    auto* systems = runtime().FindObjectOfType<SystemHandler>();
    auto* service = systems ? systems->GetSystemOfType<UIService>() : nullptr;
    UIContainer* ui = service ? service->GetActiveContainer() : nullptr;
    if (!ui) {
        Engine::Log::Error("Screenshot mode: no active UI container");
        return;
    }
    // The country choice of a first start would cover the screens.
    if (auto* choice = ui->GetElementByType<TQ::Gameplay::Services::ISelectCountryPanel>())
        if (auto* component = dynamic_cast<Engine::Component*>(choice)) component->gameObject()->SetActive(false);
    std::string list;
    for (const auto& n : names) list += (list.empty() ? "" : ",") + n;
    Engine::Log::Message("Screenshot mode: {}", list);
    ScreenshotScene scene{*ui, systems};
    ScreenshotMode::Apply(scene, list);
}

}  // namespace TQ::UI

ENGINE_TYPE(TQ::UI::ScreenshotModeSwitch, "TQ.UI.ScreenshotModeSwitch", Engine::Component);
