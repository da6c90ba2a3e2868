/*
 * Maps mode names to fixture functions in one process-wide table, filled through Register, and
 * keeps the requested name apart, without checking it against the table.
 */
#include "screens/ScreenshotMode/ScreenshotMode.h"

#include <map>

#include "engine/scene/GameObject.h"
#include "framework/UI/Base/UIContainer.h"
#include "gameplay/Services/ScreensServices.h"

namespace TQ::UI {

namespace {
// Built on first call, so a registration during another file's static initialisation finds a live
// map; the transparent comparator lets Find search by string_view without building a string.
std::map<std::string, ScreenshotMode::Fixture, std::less<>>& Fixtures() {
    static std::map<std::string, ScreenshotMode::Fixture, std::less<>> fixtures;
    return fixtures;
}

std::string& RequestedName() {
    static std::string name;
    return name;
}
}  // namespace

// A repeated name replaces the earlier fixture.
void ScreenshotMode::Register(std::string name, Fixture fixture) { Fixtures()[std::move(name)] = std::move(fixture); }

const ScreenshotMode::Fixture* ScreenshotMode::Find(std::string_view name) {
    auto it = Fixtures().find(name);
    return it == Fixtures().end() ? nullptr : &it->second;
}

std::vector<std::string> ScreenshotMode::Names() {
    std::vector<std::string> out;
    for (const auto& [name, fixture] : Fixtures()) out.push_back(name);
    return out;
}

const std::string& ScreenshotMode::Requested() { return RequestedName(); }

void ScreenshotMode::Request(std::string name) { RequestedName() = std::move(name); }

void ScreenshotMode::HideCountryChoice(Scene& scene) {
    // The cast crosses from the interface to its component; a null panel stays null and is
    // skipped.
    if (auto* choice = dynamic_cast<Engine::Component*>(scene.container.GetElementByType<TQ::Gameplay::Services::ISelectCountryPanel>()))
        choice->gameObject()->SetActive(false);
}

void ScreenshotMode::ShowHud(Scene& scene) {
    // Without a registered "hud" the country choice is still hidden.
    if (const auto* hud = Find("hud")) (*hud)(scene);
    HideCountryChoice(scene);
}

}  // namespace TQ::UI
