// Every string-table key the shipped templates and scenes name is in every shipped locale:
// the keys of localized labels (in their table) and the owner template of the country panel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Table and key of every localized entry in a JSON tree.
void Collect(const Json& j, std::set<std::pair<std::string, std::string>>& out) {
    if (j.is_array()) {
        for (const auto& e : j) Collect(e, out);
        return;
    }
    if (!j.is_object()) return;
    // An object without "$type" reads as an empty string here, so it matches neither case below
    // and is only searched for children.
    const std::string type = j.value("$type", std::string());
    // A label that names no table counts under "Text Localization". The set keeps one entry per
    // table and key, however many templates repeat it.
    if (type == "Engine.LocalizedLabel" && j.contains("_key"))
        out.emplace(j.value("_table", std::string("Text Localization")), j["_key"].get<std::string>());
    if (type == "TQ.UI.CountryPanel" && j.contains("_localizationKey"))
        out.emplace("Text Localization", j["_localizationKey"].get<std::string>());
    // Matched objects are searched too, so a label nested inside another is found at any depth.
    // Plain values end the recursion.
    for (const auto& [name, value] : j.items()) Collect(value, out);
}

}  // namespace

TEST(LocaleKeys, EveryKeyOfTheTemplatesAndScenesIsInEveryLocale) {
    const fs::path root = std::getenv("ORB_ASSETS") ? fs::path(std::getenv("ORB_ASSETS")) : fs::path(ORB_SOURCE_ASSETS);
    std::set<std::pair<std::string, std::string>> keys;
    for (const char* folder : {"UI", "Scenes"})
        for (const auto& entry : fs::recursive_directory_iterator(root / folder))
            if (entry.is_regular_file() && entry.path().extension() == ".json") Collect(Json::parse(std::ifstream(entry.path())), keys);
    // Guards against an empty pass: with no keys collected, the loops below would check nothing
    // and succeed.
    ASSERT_GT(keys.size(), 5u);
    ASSERT_TRUE(keys.count({"Text Localization", "[OwenedBy]"}));
    std::set<std::string> locales;
    for (const auto& entry : fs::directory_iterator(root / "Localization"))
        if (entry.is_directory()) locales.insert(entry.path().filename().string());
    EXPECT_EQ(locales, (std::set<std::string>{"de", "en", "es", "fr", "ru"}));
    for (const auto& locale : locales) {
        // Parsed tables are kept for one locale only. Declared outside this loop, the first
        // locale's tables would answer for the others.
        std::map<std::string, Json> tables;
        for (const auto& [table, key] : keys) {
            auto it = tables.find(table);
            if (it == tables.end()) {
                const fs::path file = root / "Localization" / locale / (table + ".json");
                // A missing table ends the whole test, while a missing key below is only recorded,
                // so one run lists them all.
                ASSERT_TRUE(fs::exists(file)) << file;
                it = tables.emplace(table, Json::parse(std::ifstream(file))).first;
            }
            EXPECT_TRUE(it->second.contains(key)) << locale << ": " << table << " " << key;
        }
    }
}
