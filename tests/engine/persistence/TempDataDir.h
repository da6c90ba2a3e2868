#pragma once
// A fresh data directory per test, removed afterwards.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/LogCapture.h"
#include "engine/core/LogOutput.h"
#include "engine/io/DataDirectory.h"
#include "support/TempDir.h"

class TempDataDir : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::DataDirectory::Set(dir);
        Engine::LogOutput::SetConsole(false);
    }
    void TearDown() override {
        Engine::LogOutput::SetConsole(true);
    }
    void WriteRaw(const std::string& name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    std::string ReadRaw(const std::string& name) {
        std::ifstream in(dir / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Files whose name starts with `prefix` (set-aside copies and such).
    int CountFiles(const std::string& prefix) {
        int n = 0;
        for (auto& e : std::filesystem::directory_iterator(dir))
            if (e.path().filename().string().rfind(prefix, 0) == 0) ++n;
        return n;
    }
    // A new start of the program: nothing remembered in memory.
    void Restart() { Engine::DataDirectory::Set(dir); }

    TestSupport::TempDir temp{"orb-persist"};
    const std::filesystem::path dir = temp.Path();
    Engine::LogCapture log;
};
