/*
 * Gives UI tests a fresh runtime holding one canvas object, and builders for widgets under it. The
 * builders rest on each other: images and labels start from Box, buttons from AddImage, so each
 * widget has its RectTransform before its own component is added. Tests then act through the
 * driver and read layout with CanvasRect.
 */
#pragma once
// A runtime with one canvas at the design resolution, and helpers that build widgets in code.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/scene/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UIScreen.h"
#include "engine/ui/UITestDriver.h"

class UIFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Size and event system are settled before the runtime exists, so the canvas is created
        // against the 1080 x 1920 screen.
        Engine::UIScreen::SetSize(glm::vec2(1080, 1920));
        Engine::UIEventSystem::Instance().Reset();
        runtime = std::make_unique<Engine::Runtime>();
        canvasObject = runtime->CreateObject("Canvas");
        canvasObject->AddComponent<Engine::RectTransform>();
        canvas = canvasObject->AddComponent<Engine::Canvas>();
        driver = std::make_unique<Engine::UITestDriver>(*runtime);
    }
    void TearDown() override {
        // The driver was built on a reference to the runtime, so it goes first.
        driver.reset();
        runtime.reset();
        Engine::UIEventSystem::Instance().Reset();
        Engine::UIScreen::Reset();
    }

    // A rect centred on its anchor point (the parent's centre by default).
    Engine::GameObject* Box(const std::string& name, Engine::GameObject* parent, glm::vec2 pos, glm::vec2 size) {
        // A null parent puts the object directly under the canvas.
        Engine::GameObject* o = runtime->CreateObject(name, parent ? parent : canvasObject);
        auto* r = o->AddComponent<Engine::RectTransform>();
        r->SetAnchoredPosition(pos);
        r->SetSizeDelta(size);
        return o;
    }
    Engine::Image* AddImage(const std::string& name, Engine::GameObject* parent, glm::vec2 pos, glm::vec2 size) {
        return Box(name, parent, pos, size)->AddComponent<Engine::Image>();
    }
    Engine::Button* AddButton(const std::string& name, Engine::GameObject* parent, glm::vec2 pos,
                              glm::vec2 size = {300, 120}) {
        auto* img = AddImage(name, parent, pos, size);
        auto* b = img->gameObject()->AddComponent<Engine::Button>();
        // Image and button sit on one object, and the link between them is set by hand.
        b->SetTargetGraphic(img);
        return b;
    }
    Engine::Label* AddLabel(const std::string& name, Engine::GameObject* parent, glm::vec2 pos, glm::vec2 size,
                            const std::string& text) {
        auto* l = Box(name, parent, pos, size)->AddComponent<Engine::Label>();
        l->SetText(text);
        return l;
    }
    // Canvas-space (y up) rect of an object: x, y of the lower-left corner, width, height.
    glm::vec4 CanvasRect(Engine::GameObject* o) {
        // Corners 0 and 2 are opposite: (100, 200) and (400, 320) give {100, 200, 300, 120}.
        auto c = Engine::RectTransform::Of(o)->CanvasCorners();
        return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
    }

    std::unique_ptr<Engine::Runtime> runtime;
    Engine::GameObject* canvasObject = nullptr;
    Engine::Canvas* canvas = nullptr;
    std::unique_ptr<Engine::UITestDriver> driver;
};
