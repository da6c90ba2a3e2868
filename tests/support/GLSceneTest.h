#pragma once
// A fixture for tests that draw a scene: a GL context of the fixture's size, a runtime, a
// renderer ready to draw and a camera ten units before the origin over black. It skips
// when no context can be made; fixtures that set up more call SetUp first, then stop when
// Stopped().
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"
#include "support/GLTestContext.h"

namespace RenderTest {

class GLSceneTest : public ::testing::Test {
protected:
    GLSceneTest(int width, int height) : gl(width, height) {}
    void SetUp() override {
        if (!gl.Ok()) GTEST_SKIP() << "no OpenGL context: " << gl.error;
        ASSERT_TRUE(renderer.Initialize());
        auto* camObject = runtime.CreateObject("Camera");
        camObject->transform().SetPosition({0, 0, -10});
        camera = camObject->AddComponent<Engine::Camera>();
        camera->SetBackgroundColor({0, 0, 0, 1});
    }
    static bool Stopped() { return IsSkipped() || HasFatalFailure(); }

    GLTestContext gl;
    Engine::Runtime runtime;
    Engine::GLRenderer renderer;
    Engine::Camera* camera = nullptr;
};

}  // namespace RenderTest
