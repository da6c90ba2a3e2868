#pragma once
// A headless runtime with a canvas and a UI container named "UI", for building panels from
// their shipped templates (or from a template written in the test) and driving them
// through the real input path.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/l10n/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UIScreen.h"
#include "engine/ui/UITestDriver.h"
#include "framework/UI/Base/UIContainer.h"

namespace ScreensTest {

class PanelFixture : public ::testing::Test {
protected:
    void SetUp() override {
        previousRoot = Engine::Assets::Root();
        Engine::Assets::SetRoot(std::getenv("ORB_ASSETS") ? std::getenv("ORB_ASSETS") : "assets");
        Engine::Localization::SetLocale("en");
        Engine::UIScreen::SetSize(glm::vec2(1080, 1920));
        runtime = std::make_unique<Engine::Runtime>();
        ui = runtime->CreateObject("UI");
        ui->AddComponent<Engine::RectTransform>();
        ui->AddComponent<Engine::Canvas>();
        container = ui->AddComponent<TQ::UI::UIContainer>();
        container->Initialize();
        driver = std::make_unique<Engine::UITestDriver>(*runtime);
    }
    void TearDown() override {
        driver.reset();
        runtime.reset();
        Engine::UIScreen::Reset();
        Engine::Localization::Reset();
        Engine::Assets::SetRoot(previousRoot);
    }

    // The shipped template under the canvas, and the component T on its root.
    template <class T>
    T* Open(const std::string& templatePath) {
        Engine::GameObject* root = runtime->Instantiate(templatePath, ui);
        EXPECT_NE(root, nullptr) << templatePath;
        if (!root) return nullptr;
        driver->PumpFrames(1);
        T* t = root->GetComponent<T>();
        EXPECT_NE(t, nullptr) << templatePath;
        return t;
    }
    // A template written in the test (object format of scene files) under the canvas.
    Engine::GameObject* Build(const Engine::Json& data) {
        Engine::GameObject* root = runtime->Instantiate(Engine::Template(data), ui);
        driver->PumpFrames(1);
        return root;
    }

    std::string Text(const std::string& path) const { return driver->Text("UI/" + path); }
    bool Active(const std::string& path) const { return driver->Active("UI/" + path); }
    float Fill(const std::string& path) const { return driver->Fill("UI/" + path); }
    bool Click(const std::string& path) { return driver->Click("UI/" + path); }
    Engine::GameObject* Object(const std::string& path) const { return runtime->Find("UI/" + path, true); }
    template <class T>
    T* Get(const std::string& path) const {
        Engine::GameObject* o = Object(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    float Width(const std::string& path) const {
        auto* rect = Engine::RectTransform::Of(Object(path));
        return rect ? rect->Rect().z : -1.0f;
    }
    // The sprite numbers a label draws, in order: a tag that became literal text draws none.
    std::vector<int> Sprites(const std::string& path) const {
        std::vector<int> out;
        if (auto* label = Get<Engine::Label>(path))
            for (const auto& run : label->Runs())
                if (run.kind == Engine::TextRun::Kind::Sprite) out.push_back(run.sprite);
        return out;
    }

    std::filesystem::path previousRoot;
    std::unique_ptr<Engine::Runtime> runtime;
    std::unique_ptr<Engine::UITestDriver> driver;
    Engine::GameObject* ui = nullptr;
    TQ::UI::UIContainer* container = nullptr;
};

}  // namespace ScreensTest
