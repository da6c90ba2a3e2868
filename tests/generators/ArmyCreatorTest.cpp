/*
 * Runs ArmyCreatorComponent against a small planet held by GeneratorFixture and reads the outcome
 * back from the regions. Powers come from the grey of a texture or from a random range, army types
 * from black and white masks, and levels from a random draw below each type's maximum. The
 * component is set up through its setters first and then run over the whole planet, so one call
 * touches every region a test has added. Unknown types and repeated region keys are expected to
 * end in a runtime_error.
 */
#include "GeneratorFixture.h"
#include "engine/core/Random.h"
#include "world/Generation/ArmyCreatorComponent.h"

namespace GeneratorTest {
namespace {

class ArmyCreatorTest : public GeneratorFixture {};

// Keeps the order and any duplicates, so comparing with a whole vector also catches a type added
// twice or in the wrong place.
std::vector<std::string> Keys(IRegion& region) {
    std::vector<std::string> keys;
    for (const auto& a : region.Armies()) keys.push_back(a->Key());
    return keys;
}

TEST_F(ArmyCreatorTest, PowerFromTheGreyMapIsDarkerStrongerAndAMultipleOfTen) {
    struct Case {
        int r, g, b;
        float multiplier;
        int power;
    } cases[] = {
        {63, 64, 64, 1.0f, 9000},    // grey 0.250
        {255, 255, 255, 1.0f, 0},    // white
        {0, 0, 0, 1.0f, 12000},      // black
        {63, 64, 64, 0.5f, 4500},    // the factor scales it
    };
    // One region serves all the cases, so each run must overwrite the power of the one before:
    // white has to bring 9000 back to 0.
    auto region = AddRegion("R", {0, 0, 5}, Circle({0, 0, 5}, 5, 0.1f));
    for (const auto& c : cases) {
        ArmyCreatorComponent armies;
        armies.SetMaxTextureArmyPower(12000);
        // Equal ends pin the random multiplier, which makes the power exact: (1 - 0.25) * 12000 *
        // 0.5 = 4500.
        armies.SetArmyMultiplierRange({c.multiplier, c.multiplier});
        armies.SetArmyTexture(Solid(c.r, c.g, c.b));
        armies.GenerateArmyPowerFromTexture(*planet);
        EXPECT_EQ(region->ArmyPower(), c.power) << c.r << "," << c.g << "," << c.b;
    }
}

TEST_F(ArmyCreatorTest, TheMostFrequentGreyOfTheRegionWins) {
    // Two pixels: black on the left, grey 0.250 on the right; three coordinates fall right.
    auto texture = std::make_shared<Engine::Texture2D>(2, 1, std::vector<std::uint8_t>{0, 0, 0, 255, 63, 64, 64, 255});
    // On a texture two pixels wide, u 0.1 reads the left pixel and 0.6, 0.7 and 0.9 the right one.
    // Three votes to one give 0.25, where an average would give 0.1875.
    EXPECT_FLOAT_EQ(ArmyCreatorComponent::RegionGrey(*texture, {{0.1f, 0.5f}, {0.6f, 0.5f}, {0.7f, 0.5f}, {0.9f, 0.5f}}), 0.25f);
    // A tie keeps the grey seen first.
    EXPECT_FLOAT_EQ(ArmyCreatorComponent::RegionGrey(*texture, {{0.1f, 0.5f}, {0.6f, 0.5f}}), 0.0f);
    // No coordinates give 0, the same value as black.
    EXPECT_FLOAT_EQ(ArmyCreatorComponent::RegionGrey(*texture, {}), 0.0f);
}

TEST_F(ArmyCreatorTest, RandomPowerInANarrowRangeIsAlwaysTheLowerTen) {
    for (int i = 0; i < 8; ++i) AddRegion("R" + std::to_string(i), {0, 0, 5}, Circle({0, 0, 5}, 5, 0.1f));
    ArmyCreatorComponent armies;
    // The only multiple of ten below 105 in this range is 100, so a draw of 104 must come down to
    // it.
    armies.SetDefaultArmyPower({100, 105});
    for (int run = 0; run < 50; ++run) {
        armies.RandomArmyPower(*planet);
        for (const auto& r : planet->Regions) ASSERT_EQ(r->ArmyPower(), 100);
    }
}

TEST_F(ArmyCreatorTest, MasksIncludeToAllAndMissingEntriesDecideTheTypes) {
    auto marked = AddRegion("MARKED", {0, 0, 5}, Circle({0, 0, 5}, 5, 0.1f), {0.25f, 0.5f});
    auto blank = AddRegion("BLANK", {5, 0, 0}, Circle({5, 0, 0}, 5, 0.1f), {0.9f, 0.5f});
    auto bare = AddRegion("BARE", {-5, 0, 0}, {});  // a border mesh without coordinates
    // Left half black, right half white.
    auto mask = std::make_shared<Engine::Texture2D>(2, 1, std::vector<std::uint8_t>{0, 0, 0, 255, 255, 255, 255, 255});
    // Generation replaces the list, so this type must not survive it.
    marked->AddArmyType("STALE");
    ArmyCreatorComponent armies;
    armies.SetDefaultLevel(-3);
    armies.SetArmiesData({{mask, false, "INFANTRY"}, {nullptr, true, "ENEMY"}});
    armies.GenerateArmies(*planet);
    EXPECT_EQ(Keys(*marked), (std::vector<std::string>{"INFANTRY", "ENEMY"}));
    EXPECT_EQ(marked->Armies()[0]->Level(), 0);  // negative default levels become 0
    EXPECT_EQ(Keys(*blank), (std::vector<std::string>{"ENEMY"}));
    // Even the entry meant for all regions passes over one without coordinates.
    EXPECT_TRUE(Keys(*bare).empty());

    // No entry for a type: nobody gets it.
    armies.SetArmiesData({{mask, false, "ENEMY"}});
    armies.GenerateArmies(*planet);
    EXPECT_EQ(Keys(*marked), (std::vector<std::string>{"ENEMY"}));
    EXPECT_TRUE(Keys(*blank).empty());
}

TEST_F(ArmyCreatorTest, RandomLevelsStayBelowTheTypesMaximum) {
    auto region = AddRegion("R", {0, 0, 5}, Circle({0, 0, 5}, 5, 0.1f));
    region->AddArmyType("INFANTRY");
    region->AddArmyType("ENEMY");
    ArmyCreatorComponent armies;
    bool sawHigh = false;
    for (int i = 0; i < 100; ++i) {
        armies.RandomLevels(*planet);
        EXPECT_EQ(region->Armies()[1]->Level(), 0);  // maximum level 1
        EXPECT_LT(region->Armies()[0]->Level(), 10);
        // A draw stuck at the low levels would pass the upper bound alone; this asks for at least
        // one level from 6 to 9.
        sawHigh |= region->Armies()[0]->Level() > 5;
    }
    EXPECT_TRUE(sawHigh);
    // Added after the loop, because a type without balance data makes the whole run throw.
    region->AddArmyType("UNKNOWN");
    EXPECT_THROW(armies.RandomLevels(*planet), std::runtime_error);
}

TEST_F(ArmyCreatorTest, ARegionKeyListedTwiceStopsTheGeneration) {
    AddRegion("R", {0, 0, 5}, Circle({0, 0, 5}, 5, 0.1f));
    // The places differ and only the key repeats, so the key alone must cause the throw.
    AddRegion("R", {5, 0, 0}, Circle({5, 0, 0}, 5, 0.1f));
    ArmyCreatorComponent armies;
    EXPECT_THROW(armies.GenerateArmies(*planet), std::runtime_error);
}

}  // namespace
}  // namespace GeneratorTest
