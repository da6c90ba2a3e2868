// Every typed asset the game ships loads as its class with no field left unread: a value in
// the wrong shape (an object where the class reads a list, say) logs an error and keeps the
// field's default, which a player would only notice as a wrong number.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include <nlohmann/json.hpp>

#include "engine/core/TypeRegistry.h"
#include "engine/core/LogCapture.h"
// Links every layer, so every shipped type is registered.
#include "services/Consent/UIConsentForm.h"

namespace {

namespace fs = std::filesystem;

TEST(TypedAssets, EveryShippedTypedAssetLoadsWithoutAnError) {
    const fs::path root = std::getenv("ORB_ASSETS") ? fs::path(std::getenv("ORB_ASSETS")) : fs::path(ORB_SOURCE_ASSETS);
    Engine::Assets::SetRoot(root);
    Engine::Assets::ClearCache();
    int typed = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        Engine::Json json = Engine::Json::parse(in, nullptr, false);
        if (!json.is_object() || !json.contains("$type")) continue;
        std::string path = fs::relative(entry.path(), root).replace_extension().generic_string();
        // The cheat assets' classes are only in developer builds.
        if (path.find("/Cheats/") != std::string::npos && !Engine::TypeRegistry::Instance().Find(json["$type"].get<std::string>())) continue;
        Engine::LogCapture log;
        auto object = Engine::Assets::LoadObject(path);
        EXPECT_NE(object, nullptr) << path;
        for (const auto& line : log.Lines())
            EXPECT_LT(line.level, Engine::LogLevel::Error) << path << ": " << line.text;
        ++typed;
    }
    EXPECT_GT(typed, 0) << "no typed asset under " << root;
    Engine::Assets::ClearCache();
}

}  // namespace
