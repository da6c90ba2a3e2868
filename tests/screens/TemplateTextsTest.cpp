// The texts of the shipped screens: every text key a template or the game scene names is in
// every shipped locale's text table, and every screen template builds without an error.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/LogCapture.h"
#include "engine/core/TypeRegistry.h"
#include "engine/l10n/Localization.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace fs = std::filesystem;

namespace {

// Checks the shipped JSON files in two ways: one test gathers the bracketed text keys of the game
// scene and the panel templates and looks them up in each locale's table, the other builds each
// template under a bare canvas and reads the captured log for errors. Both start from the same
// root, taken from ORB_ASSETS or else "assets" under the working directory. Panels and locales are
// found by listing directories, so a new one is covered without a change here.
fs::path Root() { return std::getenv("ORB_ASSETS") ? fs::path(std::getenv("ORB_ASSETS")) : fs::path("assets"); }

// Text-table keys: localized labels' keys and the authored bracketed texts views look up.
std::set<std::string> KeysIn(const Engine::Json& node) {
    std::set<std::string> keys;
    if (node.is_object()) {
        // A label without a "_table" field counts as using the main table. One that names another
        // table is skipped, as its key belongs elsewhere.
        bool textTable = node.value("$type", "") == "Engine.LocalizedLabel" && node.value("_table", "Text Localization") == "Text Localization";
        for (const auto& [name, value] : node.items()) {
            if (value.is_string()) {
                const std::string s = value.get<std::string>();
                // "_key" counts only inside such a label, while the other field names count in any
                // object.
                bool lookedUp = (textTable && name == "_key") || name == "_unexploredString" || name == "_regionNameString" ||
                                name == "_powerTextString" || name == "_localizationKey";
                // "[Attack]" is taken; plain text such as "Attack" and the empty "[]" are not
                // keys.
                if (lookedUp && s.size() > 2 && s.front() == '[' && s.back() == ']') keys.insert(s);
            } else {
                auto more = KeysIn(value);
                keys.insert(more.begin(), more.end());
            }
        }
    } else if (node.is_array()) {
        for (const auto& v : node) {
            auto more = KeysIn(v);
            keys.insert(more.begin(), more.end());
        }
    }
    return keys;
}

}  // namespace

TEST(ScreenTexts, EveryKeyIsInEveryShippedLocale) {
    std::map<std::string, std::set<std::string>> used;
    std::vector<fs::path> files = {Root() / "Scenes" / "Game.json"};
    for (const auto& entry : fs::directory_iterator(Root() / "UI" / "Panels"))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    for (const auto& file : files) {
        std::ifstream in(file);
        used[file.filename().string()] = KeysIn(Engine::Json::parse(in));
    }
    // Two keys known to be in use: if the walk stopped finding keys, the loops below would pass
    // with nothing to check.
    ASSERT_TRUE(used["AttackPanel.json"].count("[Attack]"));
    ASSERT_TRUE(used["PlanningPanel.json"].count("[Unexplored]"));
    std::vector<std::string> locales;
    for (const auto& entry : fs::directory_iterator(Root() / "Localization")) locales.push_back(entry.path().filename().string());
    ASSERT_GE(locales.size(), 5u);
    for (const auto& locale : locales) {
        std::ifstream in(Root() / "Localization" / locale / "Text Localization.json");
        ASSERT_TRUE(in) << locale;
        const Engine::Json table = Engine::Json::parse(in);
        for (const auto& [file, keys] : used)
            for (const auto& key : keys) {
                EXPECT_TRUE(table.contains(key)) << locale << " lacks " << key << " of " << file;
                // The table is const, and operator[] on a const object must not be used with a
                // missing key.
                if (table.contains(key)) {
                    EXPECT_FALSE(table[key].get<std::string>().empty()) << locale << " " << key;
                }
            }
    }
}

TEST(ScreenTexts, EveryScreenTemplateBuildsWithoutAnError) {
    auto previous = Engine::Assets::Root();
    Engine::Assets::SetRoot(Root());
    Engine::LogCapture log;
    {
        Engine::Runtime runtime;
        auto* ui = runtime.CreateObject("UI");
        ui->AddComponent<Engine::RectTransform>();
        ui->AddComponent<Engine::Canvas>();
        for (const auto& entry : fs::directory_iterator(Root() / "UI" / "Panels")) {
            if (entry.path().extension() != ".json") continue;
            const std::string path = "UI/Panels/" + entry.path().stem().string();
            EXPECT_NE(runtime.Instantiate(path, ui), nullptr) << path;
        }
        runtime.Step(1.0 / 60.0);
    }
    for (const auto& line : log.Lines()) EXPECT_NE(line.level, Engine::LogLevel::Error) << line.text;
    // The root is global, so the earlier one is put back for the tests that follow.
    Engine::Assets::SetRoot(previous);
}
