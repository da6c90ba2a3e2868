#pragma once
// A fresh data directory and save manager per test, the shipped SMConfig unless
// a test writes its own. Saves() is the manager the code under test uses: the running
// game's (its SaveLoad holds it) while a runtime is up, else the fixture's own.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/core/LogCapture.h"
#include "engine/core/LogOutput.h"
#include "engine/io/DataDirectory.h"
#include "engine/prefs/Prefs.h"
#include "engine/savefile/SaveFile.h"
#include "engine/scene/Runtime.h"
#include "framework/SaveSystem/SaveLoad/SaveLoad.h"
#include "framework/SaveSystem/SaveManager.h"
#include "support/TempDir.h"

class SaveFixture : public ::testing::Test {
protected:
    void SetUp() override {
        originalAssets = Engine::Assets::Root();
        Engine::LogOutput::SetConsole(false);
        Restart();
    }
    void TearDown() override {
        _own.reset();
        Engine::Assets::SetRoot(originalAssets);
        Engine::Assets::ClearCache();
        Engine::LogOutput::SetConsole(true);
    }

    // A new start of the program: nothing remembered in memory.
    void Restart() {
        _own = std::make_unique<Game::SaveSystem::Core::SaveManager>();
        Engine::DataDirectory::Set(dir / "data");
    }
    Game::SaveSystem::Core::SaveManager& Saves() {
        if (Engine::Runtime::Current())
            if (auto* game = TQ::Gameplay::SaveLoad::SaveLoad::Saves()) return *game;
        return *_own;
    }
    const Game::SaveSystem::Core::SMSettings* Cache() { return Saves().DefaultCacheSettings(); }
    // Replaces the assets with a folder holding only this SMConfig text ("" for none).
    void UseConfig(const std::string& json) {
        auto assets = dir / "assets";
        std::filesystem::create_directories(assets);
        if (!json.empty()) std::ofstream(assets / "SMConfig.json") << json;
        Engine::Assets::SetRoot(assets);
        Engine::Assets::ClearCache();
        Restart();
    }
    static std::string ConfigNaming(const std::string& module, bool backupProtection = false) {
        return std::string(R"({"$type":"Game.SaveSystem.Core.SMConfig","_defaultSaveFile":"save.json",)") +
               "\"_useBackupFilesProtection\":" + (backupProtection ? "true" : "false") +
               R"(,"_activeSaveModule":{"TypeName":")" + module + R"(","TypeAssembly":""}})";
    }

    std::filesystem::path SavePath() const { return dir / "data" / "save.json"; }
    std::string SaveText() const {
        std::ifstream in(SavePath(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Changes with every write of the file (each write is a new inode).
    ino_t SaveInode() const {
        struct stat st {};
        return ::stat(SavePath().c_str(), &st) == 0 ? st.st_ino : 0;
    }

    TestSupport::TempDir temp{"orb-save"};
    const std::filesystem::path dir = temp.Path();
    std::filesystem::path originalAssets;
    Engine::LogCapture log;

private:
    std::unique_ptr<Game::SaveSystem::Core::SaveManager> _own;
};
