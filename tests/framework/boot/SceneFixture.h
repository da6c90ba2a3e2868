#pragma once
// A runtime over a temporary assets folder, so a test scene loads at the start of a frame
// the way the game scene does.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/scene/Runtime.h"
#include "engine/time/Time.h"

class SceneFixture : public testing::Test {
protected:
    void SetUp() override {
        previousRoot = Engine::Assets::Root();
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        root = std::filesystem::temp_directory_path() /
               (std::string("fw_boot_") + info->test_suite_name() + "_" + info->name());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "Scenes");
        Engine::Assets::SetRoot(root);
        Engine::Assets::ClearCache();
        runtime = std::make_unique<Engine::Runtime>();
    }
    void TearDown() override {
        runtime.reset();
        Engine::Assets::SetRoot(previousRoot);
        Engine::Assets::ClearCache();
        std::filesystem::remove_all(root);
    }

    // Writes the scenes as build indexes 0.. and loads the first at the start of frame 1.
    void LoadScenes(const std::vector<std::string>& scenes) {
        std::vector<std::string> paths;
        for (size_t i = 0; i < scenes.size(); ++i) {
            std::string path = "Scenes/Scene" + std::to_string(i);
            std::ofstream(root / (path + ".json")) << scenes[i];
            paths.push_back(path);
        }
        runtime->SetBuildScenes(paths);
        ASSERT_TRUE(runtime->LoadScene(0));
    }
    void Step(int frames = 1, double dt = 0.25) {
        for (int i = 0; i < frames; ++i) runtime->Step(dt);
    }

    std::filesystem::path root, previousRoot;
    std::unique_ptr<Engine::Runtime> runtime;
};
