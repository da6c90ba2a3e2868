#pragma once
// A headless runtime with a canvas, a UI container named "UI" and the shared confirmation
// dialog, for the upgrade and region type panels built from their shipped templates (or a
// variant of one with another number of rows or cards), driven through the real input path.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Assets.h"
#include "engine/l10n/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIScreen.h"
#include "engine/ui/UITestDriver.h"
#include "framework/UI/Base/UIContainer.h"
#include "gameplay/Services/UpgradeData.h"

namespace EconomyScreensTest {

using TQ::Gameplay::Services::UpgradeData;

class EconomyPanelsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        previousRoot = Engine::Assets::Root();
        Engine::Assets::SetRoot(std::getenv("ORB_ASSETS") ? std::getenv("ORB_ASSETS") : "assets");
        Engine::Localization::Reset();
        Engine::Localization::SetLocale("en");
        Engine::UIScreen::SetSize(glm::vec2(1080, 1920));
        runtime = std::make_unique<Engine::Runtime>();
        ui = runtime->CreateObject("UI");
        ui->AddComponent<Engine::RectTransform>();
        ui->AddComponent<Engine::Canvas>();
        container = ui->AddComponent<TQ::UI::UIContainer>();
        driver = std::make_unique<Engine::UITestDriver>(*runtime);
    }
    void TearDown() override {
        driver.reset();
        runtime.reset();
        Engine::UIScreen::Reset();
        Engine::Localization::Reset();
        Engine::Assets::SetRoot(previousRoot);
    }

    // Templates under the canvas: the given panels and then the dialog over them, as in the
    // game scene; the container is initialised after them, as the boot does.
    void Open(const std::vector<Engine::Json>& panels) {
        for (const auto& data : panels) runtime->Instantiate(Engine::Template(data), ui);
        runtime->Instantiate("UI/Panels/ConfirmationPanel", ui);
        container->Initialize();
        driver->PumpFrames(1);
    }
    static Engine::Json Shipped(const std::string& path) { return Engine::Template::Load(path)->Data(); }
    // The shipped panel with `rows` rows of the shipped row template, listed in `field`.
    static Engine::Json WithRows(const std::string& panel, const std::string& rowTemplate, const std::string& field, int rows) {
        Engine::Json data = Shipped("UI/Panels/" + panel);
        Engine::Json children = Engine::Json::array();
        for (const auto& child : data["children"])
            if (!child.contains("$template")) children.push_back(child);
        Engine::Json refs = Engine::Json::array();
        for (int i = 0; i < rows; ++i) {
            children.push_back({{"$template", "UI/Panels/" + rowTemplate}, {"name", "Row" + std::to_string(i)}});
            refs.push_back({{"$ref", panel + "/Row" + std::to_string(i)}});
        }
        data["children"] = children;
        for (auto& component : data["components"])
            if (component.contains(field)) component[field] = refs;
        return data;
    }

    // A row model whose action writes "index/ad" or "index/coins" into `clicks`.
    UpgradeData Row(int index, int level, bool canBuy, const std::string& caption = "LVL. 1", const std::string& name = "FARM") {
        return UpgradeData(index, nullptr, name, level, 10, "+2<sprite=0>/s",
                           [this](int i, bool byAd) { clicks.push_back(std::to_string(i) + (byAd ? "/ad" : "/coins")); }, caption,
                           "250<sprite=0>", canBuy);
    }

    std::string Text(const std::string& path) const { return driver->Text("UI/" + path); }
    bool Active(const std::string& path) const { return driver->Active("UI/" + path); }
    float Fill(const std::string& path) const { return driver->Fill("UI/" + path); }
    bool Interactable(const std::string& path) const { return driver->Interactable("UI/" + path); }
    bool Click(const std::string& path) { return driver->Click("UI/" + path); }
    Engine::GameObject* Object(const std::string& path) const { return runtime->Find("UI/" + path, true); }

    std::filesystem::path previousRoot;
    std::unique_ptr<Engine::Runtime> runtime;
    std::unique_ptr<Engine::UITestDriver> driver;
    Engine::GameObject* ui = nullptr;
    TQ::UI::UIContainer* container = nullptr;
    std::vector<std::string> clicks;
};

}  // namespace EconomyScreensTest
