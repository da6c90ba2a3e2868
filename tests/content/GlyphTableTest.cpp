// The glyph table of the UI atlas against the shipped data: every "<sprite=N>" a text, a template,
// a balance table or a currency uses draws a picture, and the numbers with a fixed meaning draw it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/ui/SpriteAtlas.h"
#include "framework/Economy/Currency/Resource.h"
#include "world/Units/UnitLoader.h"

namespace {

namespace fs = std::filesystem;
using TQ::Gameplay::Currency::Resource;
using TQ::Gameplay::Currency::ResourceType;

class GlyphTable : public ::testing::Test {
protected:
    void SetUp() override {
        root = std::getenv("ORB_ASSETS") ? fs::path(std::getenv("ORB_ASSETS")) : fs::path(ORB_SOURCE_ASSETS);
        Engine::Assets::SetRoot(root);
        Engine::Assets::ClearCache();
        atlas = Engine::SpriteAtlas::Default();
        ASSERT_TRUE(atlas);
        ASSERT_TRUE(atlas->Texture());
    }

    // Opaque pixels of entry i; 0 for an entry the atlas does not have.
    int Ink(int index) const {
        auto sprite = atlas->Get(index);
        if (!sprite) return 0;
        const glm::vec4& r = sprite->PixelRect();
        int ink = 0;
        for (int y = int(r.y); y < int(r.y + r.w); ++y)
            for (int x = int(r.x); x < int(r.x + r.z); ++x)
                if (atlas->Texture()->PixelAt(x, y).a > 0.5f) ++ink;
        return ink;
    }

    // "30" or "<sprite=30>" (either form may stand in a glyph field); -1 when it holds no number.
    static int GlyphNumber(const std::string& glyph) {
        static const std::regex tag(R"(<sprite=(\d+))");
        std::smatch m;
        if (std::regex_search(glyph, m, tag)) return std::stoi(m[1]);
        if (!glyph.empty() && std::all_of(glyph.begin(), glyph.end(), [](unsigned char c) { return std::isdigit(c); }))
            return std::stoi(glyph);
        return -1;
    }

    fs::path root;
    std::shared_ptr<Engine::SpriteAtlas> atlas;
};

// Armies first, then buildings: key and glyph number.
std::vector<std::pair<std::string, int>> UnitGlyphs(int (*number)(const std::string&)) {
    std::vector<std::pair<std::string, int>> out;
    const UnitLoader units;  // the shipped tables
    for (const auto& a : units.ArmyData()) out.emplace_back(a->Key(), number(a->GlyphSprite()));
    for (const auto& b : units.BuildingData()) out.emplace_back(b->Key(), number(b->GlyphSprite()));
    return out;
}

std::string Lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

TEST_F(GlyphTable, FixedNumbersDrawTheirPictures) {
    const std::pair<int, const char*> fixed[] = {{0, "coin"}, {1, "gem"}, {2, "ticket"}, {3, "region"}, {4, "planet"}, {30, "attack"}};
    for (const auto& [index, name] : fixed) {
        SCOPED_TRACE(index);
        auto sprite = atlas->Get(index);
        ASSERT_TRUE(sprite);
        EXPECT_EQ(sprite->Name(), name);
        EXPECT_GT(Ink(index), 200);
    }
    // The currencies' icons are the first three entries.
    const std::pair<ResourceType, int> currencies[] = {{ResourceType::Soft, 0}, {ResourceType::Hard, 1}, {ResourceType::Advertise_skip, 2}};
    for (const auto& [type, index] : currencies) {
        auto resource = Resource::GetResource(type);
        ASSERT_TRUE(resource) << int(type);
        EXPECT_EQ(resource->GlyphIndex(), index) << int(type);
    }
}

TEST_F(GlyphTable, EveryArmyAndBuildingHasACellOfItsOwn) {
    auto units = UnitGlyphs(&GlyphTable::GlyphNumber);
    ASSERT_FALSE(UnitLoader().ArmyData().empty());
    ASSERT_FALSE(UnitLoader().BuildingData().empty());
    std::map<int, std::string> owner;
    for (const auto& [key, index] : units) {
        SCOPED_TRACE(key);
        ASSERT_GE(index, 0) << "no glyph number";
        EXPECT_TRUE(index > 4 && index != 30) << index << " is a fixed glyph";
        auto [it, fresh] = owner.emplace(index, key);
        EXPECT_TRUE(fresh) << index << " is also the glyph of " << it->second;
        auto sprite = atlas->Get(index);
        ASSERT_TRUE(sprite) << index;
        // The cell is drawn for this type: named after its key.
        EXPECT_EQ(sprite->Name(), Lower(key));
        EXPECT_GT(Ink(index), 200);
    }
    // The views put the glyph straight into rich text: it is the tag of that cell.
    const UnitLoader tables;
    for (const auto& a : tables.ArmyData()) EXPECT_EQ(a->GlyphSprite(), "<sprite=" + std::to_string(GlyphNumber(a->GlyphSprite())) + ">");
    for (const auto& b : tables.BuildingData())
        EXPECT_EQ(b->GlyphSprite(), "<sprite=" + std::to_string(GlyphNumber(b->GlyphSprite())) + ">");
}

TEST_F(GlyphTable, EveryBuildingsIconIsItsOwnCell) {
    // The upgrade rows show it beside the building's name.
    const UnitLoader tables;
    for (const auto& building : tables.BuildingData()) {
        SCOPED_TRACE(building->Key());
        auto icon = building->Icon();
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->Name(), Lower(building->Key()));
    }
}

TEST_F(GlyphTable, EverySpriteTagInTheDataNamesACell) {
    // Templates, scenes, texts, balance tables and currencies.
    const char* folders[] = {"UI", "Scenes", "Localization", "Balance", "GameResources"};
    static const std::regex tag(R"(<sprite=(\d+))");
    std::map<std::string, std::set<int>> used;
    for (const char* folder : folders) {
        ASSERT_TRUE(fs::is_directory(root / folder)) << folder;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            const std::string s = text.str();
            for (std::sregex_iterator m(s.begin(), s.end(), tag), end; m != end; ++m)
                used[fs::relative(entry.path(), root).string()].insert(std::stoi((*m)[1]));
        }
    }
    // The glyph fields and the fixed numbers count as uses too.
    for (const auto& [key, index] : UnitGlyphs(&GlyphTable::GlyphNumber)) used["Balance: " + key].insert(index);
    for (ResourceType t : {ResourceType::Soft, ResourceType::Hard, ResourceType::Advertise_skip})
        if (auto r = Resource::GetResource(t)) used["GameResources: " + r->DisplayName()].insert(r->GlyphIndex());
    used["fixed"] = {0, 3, 4, 30};

    ASSERT_TRUE(used.count("UI/SampleScreen.json")) << "the scan found no tag in the sample screen";
    for (const auto& [where, indices] : used) {
        for (int index : indices) {
            EXPECT_TRUE(index >= 0 && index < atlas->Count()) << where << ": <sprite=" << index << "> is past the atlas";
            EXPECT_GT(Ink(index), 200) << where << ": <sprite=" << index << "> draws nothing";
        }
    }
}

TEST_F(GlyphTable, EverySpriteLiesInsideTheTextureUnderItsOwnName) {
    std::set<std::string> names;
    const int w = atlas->Texture()->Width(), h = atlas->Texture()->Height();
    for (int i = 0; i < atlas->Count(); ++i) {
        auto sprite = atlas->Get(i);
        const glm::vec4& r = sprite->PixelRect();
        SCOPED_TRACE(sprite->Name());
        EXPECT_TRUE(names.insert(sprite->Name()).second) << "the name is taken";
        EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.z > 0 && r.w > 0 && r.x + r.z <= w && r.y + r.w <= h);
        EXPECT_GT(Ink(i), 0);
    }
}
