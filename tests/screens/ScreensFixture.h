/*
 * Gives screen tests a fresh runtime, canvas and test driver each, with the locale fixed to "en".
 * SetUp points the process-wide asset, screen and localization state at known values, then builds
 * the runtime and the canvas object that templates are loaded under. Load instantiates a template
 * there and hands back a component of its root, and Frames lets the driver advance time. TearDown
 * undoes this in reverse, so that nothing carries over into the next test. A derived fixture has
 * to call this SetUp before it loads anything.
 */
#pragma once
// The shipped templates on a headless runtime under one canvas (1080x1920), with the string
// tables of assets/Localization and the scene-independent sequence host; frames of 1/60 s.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/LogOutput.h"
#include "engine/l10n/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIScreen.h"
#include "engine/ui/UITestDriver.h"
#include "framework/GlobalUtils/OwnerlessCoroutineRunner.h"

namespace ScreensTest {

class ScreensFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::LogOutput::SetConsole(false);
        // Kept so that TearDown can give later tests in the same process the root they started
        // with.
        previousRoot = Engine::Assets::Root();
        Engine::Assets::SetRoot(std::getenv("ORB_ASSETS") ? std::getenv("ORB_ASSETS") : ORB_SOURCE_ASSETS);
        Engine::Assets::ClearCache();
        Engine::UIScreen::Reset();
        ASSERT_TRUE(Engine::Localization::SetLocale("en"));
        runtime = std::make_unique<Engine::Runtime>();
        runtime->CreateObject("CoroutineRunner")->AddComponent<OwnerlessCoroutineRunner>();
        ui = runtime->CreateObject("UI");
        ui->AddComponent<Engine::RectTransform>();
        ui->AddComponent<Engine::Canvas>();
        driver = std::make_unique<Engine::UITestDriver>(*runtime);
    }
    void TearDown() override {
        // The driver was built on the runtime, so it goes first.
        driver.reset();
        runtime.reset();
        Engine::UIScreen::Reset();
        Engine::Localization::Reset();
        Engine::Assets::SetRoot(previousRoot);
        Engine::Assets::ClearCache();
        Engine::LogOutput::SetConsole(true);
    }

    // A template under the canvas; its root's component T.
    template <class T>
    T* Load(const std::string& templatePath) {
        // GoogleTest's ASSERT macros need a void function, so a failure here is recorded and null
        // is returned; callers assert on the result themselves.
        Engine::GameObject* root = runtime->Instantiate(templatePath, ui);
        EXPECT_NE(root, nullptr) << templatePath;
        T* view = root ? root->GetComponent<T>() : nullptr;
        EXPECT_NE(view, nullptr) << templatePath;
        return view;
    }
    void Frames(int n) { driver->PumpFrames(n); }

    std::filesystem::path previousRoot;
    std::unique_ptr<Engine::Runtime> runtime;
    std::unique_ptr<Engine::UITestDriver> driver;
    // Points at an object made by the runtime, so it must not be used once TearDown has reset
    // that.
    Engine::GameObject* ui = nullptr;
};

}  // namespace ScreensTest
