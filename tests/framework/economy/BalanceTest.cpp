/*
 * Checks the growth formulas and the balance table that looks them up by id, then a buyable item
 * read from JSON. The progression tests work on values built in place, while the table tests first
 * point the asset root at test data, a folder that does not exist or the default assets. A failed
 * lookup is expected to log an error and return 1, which leaves a product unchanged.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/LogCapture.h"
#include "engine/core/TypeRegistry.h"
#include "framework/Economy/Base/BalanceMaster.h"
#include "framework/Economy/Base/Progression.h"
#include "framework/Economy/Currency/Buyable.h"

namespace {

using namespace TQ::Gameplay::Base;

// Fills the four plain numbers; the curve stays at its default, and tests that need one set it
// afterwards.
Progression Make(ProgressionType type, float start, float denominator, float multiplier) {
    Progression p;
    p.type = type;
    p.startValue = start;
    p.denominator = denominator;
    p.multiplier = multiplier;
    return p;
}

TEST(Progression, FormulasOfTheFourKinds) {
    struct Case {
        Progression p;
        float x, expected;
    };
    // The start value 9 and the denominator 1 must have no effect while the curve is in use, so
    // either one leaking into the result would show.
    Progression curve = Make(ProgressionType::Curve, 9, 1, 2);
    curve.curve = Engine::AnimationCurve::Linear(0, 0, 10, 20);
    // Arithmetic is (start + denominator * x) * multiplier: (2 + 0.5 * 4) * 3 = 12. Geometric is
    // start * denominator^x * multiplier: 2 * 2^10 * 0.5 = 1024. Static ignores x: 5 * 2 = 10. The
    // curve is read at x and multiplied: 10 * 2 = 20 at x = 5, and its last value 20 * 2 = 40
    // beyond the end.
    const Case cases[] = {
        {Make(ProgressionType::Arithmetic, 2, 0.5f, 3), 4, 12},
        {Make(ProgressionType::Arithmetic, 2, 0.5f, 3), -4, 0},
        {Make(ProgressionType::Geometric, 1, 1.15f, 1), 0, 1},
        {Make(ProgressionType::Geometric, 1, 1.15f, 1), 3, 1.520875f},
        {Make(ProgressionType::Geometric, 2, 2, 0.5f), 10, 1024},
        {Make(ProgressionType::Static, 5, 7, 2), 100, 10},
        {curve, 5, 20},
        {curve, 50, 40},  // the curve clamps, the formula does not
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(c.p.GetValue(c.x), c.expected) << static_cast<int>(c.p.type) << " x=" << c.x;
}

TEST(Progression, LooseValuesIgnoreTheCurve) {
    Progression curve = Make(ProgressionType::Curve, 9, 1, 2);
    curve.curve = Engine::AnimationCurve::Linear(0, 0, 10, 20);
    // Without the curve the result is start times multiplier, 9 * 2 = 18, where the member
    // function gives 20.
    EXPECT_FLOAT_EQ(Progression::GetValue(curve, 5), 18);
    // In this overload x stands before the multiplier: start 9, denominator 1, x 5, multiplier 2.
    // Swapping the last two would compile without complaint.
    EXPECT_FLOAT_EQ(Progression::GetValue(ProgressionType::Curve, 9, 1, 5, 2), 18);
    EXPECT_FLOAT_EQ(Progression::GetValue(ProgressionType::Arithmetic, 2, 0.5f, 4, 3), 12);
}

TEST(Progression, ReadsItsFieldsWithDefaults) {
    // Type 2 is Geometric, and the missing start value and multiplier become 1, so x = 2 gives 1.5
    // * 1.5 = 2.25.
    auto p = nlohmann::json::parse(R"({"type": 2, "denominator": 1.5})").get<Progression>();
    EXPECT_EQ(p.type, ProgressionType::Geometric);
    EXPECT_EQ(p.startValue, 1);
    EXPECT_EQ(p.multiplier, 1);
    EXPECT_FLOAT_EQ(p.GetValue(2), 2.25f);
}

class BalanceMasterTest : public ::testing::Test {
protected:
    // The cache has to be cleared with each change of root, or a balance table loaded from the
    // previous folder would still answer.
    void Use(const std::filesystem::path& root) {
        Engine::Assets::SetRoot(root);
        Engine::Assets::ClearCache();
    }
    void SetUp() override { _root = Engine::Assets::Root(); }
    // Goes through Use as well, so the next test finds neither this root nor its cached assets.
    void TearDown() override { Use(_root); }

    std::filesystem::path _root;
};

TEST_F(BalanceMasterTest, FirstEntryWithAnIdWinsAcrossGroups) {
    Use(std::filesystem::path(ORB_TEST_DATA) / "data");
    EXPECT_FLOAT_EQ(BalanceMaster::GetValue("costmult", 4), 12);
    EXPECT_FLOAT_EQ(BalanceMaster::GetValue("costmult", 4), 12);  // from the cache
    EXPECT_FLOAT_EQ(BalanceMaster::GetValue("flat", 3), 10);
    EXPECT_FLOAT_EQ(BalanceMaster::GetValue("curved", 5), 20);
    auto master = BalanceMaster::Instance();
    ASSERT_NE(master, nullptr);
    // Compares addresses, so the lookup must hand out the entry inside its group and not a copy.
    EXPECT_EQ(master->GetEntry("costmult"), &master->EntryGroups()[0].Entries()[1]);
    EXPECT_EQ(master->EntryGroups()[1].Name(), "Second");
}

TEST_F(BalanceMasterTest, MissingIdIsLoggedAndNeutral) {
    Use(std::filesystem::path(ORB_TEST_DATA) / "data");
    Engine::LogCapture log;
    EXPECT_EQ(BalanceMaster::GetValue("nope", 3), 1);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Entry with id nope is not found!"));
}

TEST_F(BalanceMasterTest, MissingAssetIsLoggedAndNeutral) {
    Use(std::filesystem::path(ORB_TEST_DATA) / "no-such-folder");
    Engine::LogCapture log;
    EXPECT_EQ(BalanceMaster::GetValue("costmult", 3), 1);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Balance file is not found!"));
}

TEST_F(BalanceMasterTest, ShippedCurvesRiseAndStayFiniteOverThePlanet) {
    Engine::LogCapture log;
    for (const char* id : {"costmult", "incomemult"}) {
        // Starting from 0 makes the first comparison demand a positive value; after that each
        // sample must exceed the one before. The samples run from 1 to 1394 in steps of 7.
        float previous = 0;
        for (int x = 1; x <= 1400; x += 7) {
            float v = BalanceMaster::GetValue(id, static_cast<float>(x));
            ASSERT_TRUE(std::isfinite(v)) << id << " " << x;
            ASSERT_GT(v, previous) << id << " " << x;
            previous = v;
        }
    }
    // Prices outgrow income per building so that late conquests slow down.
    EXPECT_GT(BalanceMaster::GetValue("costmult", 300), BalanceMaster::GetValue("incomemult", 300));
    // At 0 the multiplier is neutral, and it grows towards 1.
    EXPECT_FLOAT_EQ(BalanceMaster::GetValue("rebellionmult", 0), 1);
    EXPECT_GT(BalanceMaster::GetValue("rebellionmult", 0.9f), BalanceMaster::GetValue("rebellionmult", 0.5f));
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

TEST(Buyable, ReadsItsFieldsFromData) {
    // Creates the item by its registered name, the way data does, so this covers the type's
    // registration as well as its fields.
    auto item = Engine::TypeRegistry::Instance().CreateAs<Buyable>(
        "TQ.Gameplay.Base.Buyable",
        nlohmann::json::parse(R"({"key": "hat_crown", "displayName": "Crown", "explored": true, "perAdvert": true,
                                  "icon": "Skins/Crown", "price": {"resourceType": 1,
                                  "value": {"number": 2.5, "prefixIndex": 1, "textFormat": "2.5K"}}})"));
    ASSERT_NE(item, nullptr);
    // Reads through the interface where it can; PerAdvert is asked on the item itself.
    const IBuyable& buyable = *item;
    EXPECT_EQ(buyable.Key(), "hat_crown");
    EXPECT_EQ(buyable.DisplayName(), "Crown");
    EXPECT_TRUE(buyable.Explored());
    EXPECT_TRUE(item->PerAdvert());
    EXPECT_EQ(buyable.Icon(), "Skins/Crown");
    EXPECT_EQ(buyable.Price().GetResourceType(), TQ::Gameplay::Currency::ResourceType::Hard);
    EXPECT_EQ(buyable.Price().Value().ToString(), "2.5K");
    const auto* type = Engine::TypeRegistry::Instance().Of<Buyable>();
    ASSERT_NE(type, nullptr);
    // The base is looked up by name, so the link to IItem must be registered and not just present
    // in the C++ class.
    EXPECT_TRUE(Engine::TypeRegistry::Instance().IsA(*type, "TQ.Gameplay.Base.IItem"));
}

}  // namespace
