/*
 * Checks how army and building tables turn levels into power, income, prices and label text. The
 * fixture builds small tables whose results can be worked out by hand, and each test puts a region
 * or a label query through them. One test, outside the fixture, loads the game's own tables
 * instead and checks rules that hold across them, such as every factory naming an existing army.
 * Objects come from the type registry by name, so field names and JSON loading are exercised too.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/LogCapture.h"
#include "engine/ui/RichText.h"
#include "world/Countries/Region.h"
#include "world/Units/UnitLoader.h"

namespace {

using Engine::Json;

// Type 0 stays at start for every level, while type 1 climbs by denominator per level: Prog(1,
// 10.7f, 1) gives 12.7 at level 2.
Json Prog(int type, float start, float denominator) {
    return {{"type", type}, {"startValue", start}, {"denominator", denominator}, {"multiplier", 1}};
}

// The name picks the concrete class and T only the pointer's type, so a "GenerationFactoryData"
// can be held as GenerationBuildingData. The shared_ptr takes ownership of the created object.
template <class T>
std::shared_ptr<T> Make(const char* type, const Json& fields) {
    return std::shared_ptr<T>(Engine::TypeRegistry::Instance().CreateAs<T>(type, fields));
}

class UnitTables : public ::testing::Test {
protected:
    // Most progressions are constant, so an expected value depends on the level only for GUN's
    // power and FARM's income. WORKS names FOUR as its army, which links the two tables.
    void SetUp() override {
        // GUN: 12.7 at x = 2 (arithmetic 10.7 + 1 * x); ENEMY: 1 everywhere.
        auto gun = Make<GenerationArmyData>("GenerationArmyData", {{"_key", "GUN"}, {"_power", Prog(1, 10.7f, 1)}});
        auto enemy = Make<GenerationArmyData>("GenerationArmyData", {{"_key", "ENEMY"}, {"_power", Prog(0, 1, 1)}});
        auto armyPower4 = Make<GenerationArmyData>("GenerationArmyData", {{"_key", "FOUR"}, {"_power", Prog(0, 4, 1)}});
        auto factory = Make<GenerationBuildingData>(
            "GenerationFactoryData", {{"_key", "WORKS"}, {"_armyKey", "FOUR"}, {"_maxUnitsCount", 5}, {"_maxLevel", 5}, {"_income", Prog(0, 0, 1)}});
        auto farm = Make<GenerationBuildingData>(
            "GenerationBuildingData", {{"_key", "FARM"}, {"_maxLevel", 3}, {"_income", Prog(1, 1, 1)}, {"_price", Prog(0, 80, 1)}});
        units = UnitLoader({gun, enemy, armyPower4}, {factory, farm});
    }

    static std::shared_ptr<Region> WithTroops(std::vector<RegionArmyElementData> data) {
        auto r = std::make_shared<Region>("R");
        auto army = std::make_shared<RegionArmyData>();
        army->Data = std::move(data);
        r->AddMetaData(RegionMetaData::Army, army, false);
        return r;
    }

    UnitLoader units;
};

}  // namespace

// GUN at level 2 shows that power is truncated before it is multiplied: 3 x 12 is 36, where 3 x
// 12.7 would be 38.1. A fractional strength of a single ENEMY entry must survive untruncated.
TEST_F(UnitTables, ArmyPowerOfTroopForms) {
    struct Case {
        std::vector<RegionArmyElementData> troops;
        float power;
    } cases[] = {
        {{{"ENEMY", 35.5f, 0}}, 35.5f},                     // plain strength, whatever the tables say
        {{{"ENEMY", 0.1f, 0}}, 0.1f},
        {{{"GUN", 3, 2}}, 36.0f},                           // 3 x trunc(12.7)
        {{{"ENEMY", 2, 0}, {"ENEMY", 3, 1}}, 5.0f},         // two entries: summed through the ENEMY type
        {{{"GUN", 1, 2}, {"NOPE", 100, 1}}, 12.0f},         // unknown keys add nothing
        {{}, 0.0f},
    };
    for (const auto& c : cases) {
        auto r = WithTroops(c.troops);
        // Starting at -1 proves that the call writes the capacity even when the region has no
        // factory.
        float max = -1;
        EXPECT_FLOAT_EQ(units.GetArmyPower(*r, max), c.power);
        EXPECT_EQ(max, 0.0f);
    }
    // A region without any army metadata must give zeros too, not only one with an empty troop
    // list.
    Region bare("B");
    float max = -1;
    EXPECT_EQ(units.GetArmyPower(bare, max), 0.0f);
    EXPECT_EQ(max, 0.0f);
}

// FARM is no factory and UNKNOWN is in no table, so neither may change the capacity or make the
// call fail. Only WORKS contributes, first at level 0 and then at level 3.
TEST_F(UnitTables, FactoryCapacityCountsBuiltFactoriesOnly) {
    auto r = WithTroops({{"GUN", 1, 0}});
    r->AddBuildingType("WORKS");
    r->AddBuildingType("FARM");
    r->AddBuildingType("UNKNOWN");
    float max = -1;
    units.GetArmyPower(*r, max);
    EXPECT_EQ(max, 0.0f);  // level 0 adds nothing
    // FOUR's power is the same at every level, so the 20 below does not depend on which level
    // above zero is chosen.
    for (auto& b : r->Buildings()) b->SetLevel(3);
    units.GetArmyPower(*r, max);
    EXPECT_EQ(max, 20.0f);  // 5 units x power 4
}

// The negative case tells truncation from rounding down: -1.5 must become -1, where a floor would
// give -2.
TEST_F(UnitTables, PowerTruncatesTowardZero) {
    auto a = Make<GenerationArmyData>("GenerationArmyData", {{"_key", "A"}, {"_power", Prog(0, 9.99f, 1)}});
    auto b = Make<GenerationArmyData>("GenerationArmyData", {{"_key", "B"}, {"_power", Prog(0, -1.5f, 1)}});
    EXPECT_EQ(a->GetPower(1), 9);
    EXPECT_EQ(b->GetPower(1), -1);
}

// The tables hand each factory its army type when they are installed or loaded.
TEST_F(UnitTables, AFactoryShowsThePowerOfItsTablesArmyType) {
    // The reference stays valid through the test because the fixture's tables keep the factory
    // alive.
    auto& works = dynamic_cast<GenerationFactoryData&>(*units.BuildingsDictionary().at("WORKS"));
    ASSERT_NE(works.Army(), nullptr);
    EXPECT_EQ(works.Army()->Key(), "FOUR");
    auto stronger = Make<GenerationArmyData>("GenerationArmyData", {{"_key", "FOUR"}, {"_power", Prog(0, 9, 1)}});
    auto orphan = Make<GenerationBuildingData>("GenerationFactoryData", {{"_key", "LOST"}, {"_armyKey", "NONE"}, {"_maxLevel", 2}, {"_income", Prog(0, 0, 1)}});
    // The second loader receives the same WORKS object, so installing it there links that shared
    // object to the stronger FOUR. The orphan's army key matches nothing, and its power line must
    // then read +0.
    UnitLoader other({stronger}, {units.BuildingsDictionary().at("WORKS"), orphan});
    EXPECT_EQ(works.GetIncomeString(1, 0), "+9 <sprite=30>/s");
    EXPECT_EQ(orphan->GetIncomeString(1, 0), "+0 <sprite=30>/s");
}

TEST_F(UnitTables, BuildingTexts) {
    Engine::LogCapture quiet;
    auto& farm = *units.BuildingsDictionary().at("FARM");
    // Level 0 means not built: FARM's progression would give 1 + 0 = 1 there, yet the income has
    // to be 0 and its text empty.
    EXPECT_EQ(farm.GetIncome(0), 0.0f);
    EXPECT_EQ(farm.GetIncomeString(0, 1), "");
    EXPECT_EQ(farm.GetPriceString(3, 1), "");  // at the maximum level
    // The price ends in the coin as a tag the labels draw, not as literal text.
    auto price = Engine::RichText::Parse(farm.GetPriceString(2, 1), glm::vec4(1));
    // Exactly two runs are required, the amount and the coin. The assertion stops the test before
    // price[1] could be read out of range.
    ASSERT_EQ(price.size(), 2u);
    EXPECT_EQ(price[0].kind, Engine::TextRun::Kind::Text);
    EXPECT_EQ(price[1].kind, Engine::TextRun::Kind::Sprite);
    EXPECT_EQ(price[1].sprite, 0);
    EXPECT_NE(farm.GetIncomeString(1, 0).find(" <sprite=0>/s"), std::string::npos);
    auto& works = *units.BuildingsDictionary().at("WORKS");
    EXPECT_EQ(works.GetIncomeString(2, 0), "+4 <sprite=30>/s");  // earns nothing: power line only
    // The keys come back in the order the armies were passed in, not sorted.
    EXPECT_EQ(units.ArmyKeys(), (std::vector<std::string>{"GUN", "ENEMY", "FOUR"}));
}

// Constructing the loader with the clash must not throw; the error surfaces when the dictionary is
// asked for.
TEST_F(UnitTables, DuplicateKeysAreADataError) {
    auto a = Make<GenerationArmyData>("GenerationArmyData", {{"_key", "A"}});
    auto b = Make<GenerationArmyData>("GenerationArmyData", {{"_key", "A"}});
    UnitLoader twice({a, b}, {});
    EXPECT_THROW(twice.ArmiesDictionary(), std::runtime_error);
}

TEST(ShippedBalance, ArmiesAndBuildingsLoadAndMeetTheGameRules) {
    Engine::LogCapture quiet;
    const UnitLoader units;
    const auto& armies = units.ArmiesDictionary();
    const auto& buildings = units.BuildingsDictionary();
    int playable = 0;
    // ENEMY is a table entry but not an army to play, so it is left out of the count.
    for (const auto& [key, a] : armies) playable += key != "ENEMY";
    EXPECT_GE(playable, 3);
    // Asserted rather than expected, because at() below would throw if the key were absent.
    ASSERT_TRUE(armies.count("ENEMY"));
    EXPECT_EQ(armies.at("ENEMY")->GetPower(0), 1);
    EXPECT_EQ(armies.at("ENEMY")->GetPower(1), 1);
    ASSERT_TRUE(buildings.count("TOWN_HALL"));
    EXPECT_GT(buildings.at("TOWN_HALL")->GetIncome(1), 0.0f);  // a new wallet starts at zero
    // Collects what the factories make, so that the last loop can check the opposite direction:
    // every army except ENEMY needs a producer.
    std::set<std::string> produced;
    int economic = 0;
    for (const auto& [key, b] : buildings) {
        // The class decides what counts as a factory, not the key. Other buildings, apart from the
        // town hall checked above, must earn something at level 1.
        if (auto* f = dynamic_cast<GenerationFactoryData*>(b.get())) {
            EXPECT_TRUE(armies.count(f->ArmyKey())) << key;
            EXPECT_GT(f->MaxUnitsCount(), 0) << key;
            produced.insert(f->ArmyKey());
        } else if (key != "TOWN_HALL") {
            ++economic;
            EXPECT_GT(b->GetIncome(1), 0.0f) << key;
        }
    }
    for (const auto& [key, a] : armies) {
        if (key != "ENEMY") {
            EXPECT_TRUE(produced.count(key)) << "no factory makes " << key;
        }
    }
    EXPECT_GE(economic, 1);
}

// A bare index is wrapped in a tag, a finished tag passes through unchanged and an empty field
// stays empty. Armies and buildings must agree on this.
TEST_F(UnitTables, TheGlyphIsASpriteTagMadeFromTheGlyphIndex) {
    struct Case {
        const char* field;
        std::string glyph;
    } cases[] = {{"31", "<sprite=31>"}, {"5", "<sprite=5>"}, {"<sprite=7>", "<sprite=7>"}, {"", ""}};
    for (const auto& c : cases) {
        auto army = Make<GenerationArmyData>("GenerationArmyData", {{"_key", "A"}, {"_Glyphindex", c.field}});
        auto building = Make<GenerationBuildingData>("GenerationBuildingData", {{"_key", "B"}, {"_Glyphindex", c.field}});
        EXPECT_EQ(army->GlyphSprite(), c.glyph) << c.field;
        EXPECT_EQ(building->GlyphSprite(), c.glyph) << c.field;
    }
    // A label draws the tag as the cell, with no text around it.
    auto runs = Engine::RichText::Parse(IGenerationData::GlyphTag("31"), glm::vec4(1));
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].kind, Engine::TextRun::Kind::Sprite);
    EXPECT_EQ(runs[0].sprite, 31);
}
