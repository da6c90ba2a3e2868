/*
 * Checks random rolls, ranges and shuffles, angle interpolation, and the lookup of assets by type.
 * Tests that draw from the global generator seed it first, so their statistical bounds hold on
 * repeated runs. The asset tests point the global asset root at a temporary folder, write JSON
 * files there and put the former root back afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <numeric>

#include "engine/assets/Assets.h"
#include "engine/core/LogCapture.h"
#include "engine/core/TypeReflection.h"
#include "framework/GlobalUtils/ResourceProperty.h"
#include "framework/GlobalUtils/SOUtils.h"
#include "framework/GlobalUtils/Utils.h"

using TQ::Gameplay::Utils::ResourceProperty;
using TQ::Gameplay::Utils::Utils;

TEST(Utils, RollChanceEnds) {
    Engine::Random::Global().Seed(7);
    // Many draws are needed to come near both ends of the generator's range: 0 must lose even on
    // the lowest draw, 100 must win even on the highest.
    for (int i = 0; i < 2000; ++i) {
        EXPECT_FALSE(Utils::RollChance(0));
        EXPECT_TRUE(Utils::RollChance(100));
        EXPECT_FALSE(Utils::RollChance(0.0f));
        EXPECT_TRUE(Utils::RollChance(100.0f));
    }
}

TEST(Utils, RollChanceOneInHundredIsRare) {
    Engine::Random::Global().Seed(11);
    int hits = 0;
    for (int i = 0; i < 10000; ++i) hits += Utils::RollChance(1);
    // At 1 percent, 10000 rolls give about 100 hits. An off-by-one comparison that doubled the
    // chance would give about 200.
    EXPECT_GT(hits, 50);
    EXPECT_LT(hits, 160);
}

TEST(Utils, IntRangeExcludesTheUpperEnd) {
    Engine::Random::Global().Seed(3);
    bool sawLow = false;
    for (int i = 0; i < 1000; ++i) {
        int v = Utils::RandomRange(glm::ivec2(2, 5));
        ASSERT_GE(v, 2);
        ASSERT_LT(v, 5);
        sawLow |= v == 2;
    }
    EXPECT_TRUE(sawLow);
    // An empty range, with both ends equal, gives back that end instead of failing.
    EXPECT_EQ(Utils::RandomRange(glm::ivec2(4, 4)), 4);
    float f = Utils::RandomRange(glm::vec2(1.5f, 1.5f));
    EXPECT_EQ(f, 1.5f);
}

TEST(Utils, RandomBoolGivesBoth) {
    Engine::Random::Global().Seed(5);
    int trues = 0;
    for (int i = 0; i < 1000; ++i) trues += Utils::RandomBool();
    EXPECT_GT(trues, 400);
    EXPECT_LT(trues, 600);
}

TEST(Utils, AngleLerpTakesTheShorterWay) {
    struct Row {
        float a, b, t, expected;
    } rows[] = {
        {350, 10, 0.5f, 360},  // forward across 0
        {10, 350, 0.5f, 0},    // backward across 0
        {0, 180, 0.5f, 90},    // exactly half way goes forward
        {0, 190, 1.0f, -170},  // the result is a + difference, not wrapped
        {0, 90, 2.0f, 90},     // t clamped
        {0, 90, -1.0f, 0},
        {720, 0, 1.0f, 720},   // whole turns are no difference
        {-30, 30, 0.5f, 0},
    };
    for (const auto& r : rows) {
        // x and z carry the same angles while y stays 0, so each axis is seen to turn by itself.
        // For 350 -> 10 at 0.5 the raw difference -340 becomes +20, half of it is 10, and 350 + 10
        // gives 360.
        glm::vec3 v = Utils::AngleLerp(glm::vec3(r.a, 0, r.a), glm::vec3(r.b, 0, r.b), r.t);
        EXPECT_NEAR(v.x, r.expected, 1e-3) << r.a << " -> " << r.b << " at " << r.t;
        EXPECT_NEAR(v.z, r.expected, 1e-3);
        EXPECT_EQ(v.y, 0.0f);
    }
}

TEST(Utils, ShuffleDrawsFromTheGivenSourceBackToFront) {
    std::vector<int> list(10);
    std::iota(list.begin(), list.end(), 0);
    // Equal seeds give equal sequences, so replay foretells the indices that Shuffle draws from
    // source.
    Engine::Random source(99), replay(99);
    Utils::Shuffle(list, source);

    std::vector<int> expected(10);
    std::iota(expected.begin(), expected.end(), 0);
    // n runs from 10 down to 2, which makes nine draws. Another order or an extra draw in Shuffle
    // would give a different list for the same seed.
    for (int n = 10; n > 1; --n) std::swap(expected[n - 1], expected[replay.Range(0, n)]);
    EXPECT_EQ(list, expected);

    std::sort(list.begin(), list.end());
    for (int i = 0; i < 10; ++i) EXPECT_EQ(list[i], i);
}

TEST(Utils, RandomElementAndSwap) {
    std::vector<int> list{4, 5, 6};
    Engine::Random::Global().Seed(1);
    for (int i = 0; i < 100; ++i) {
        int v = Utils::RandomElement(list);
        EXPECT_TRUE(v >= 4 && v <= 6);
    }
    Utils::Swap(list, 0, 2);
    EXPECT_EQ(list, (std::vector<int>{6, 5, 4}));
}

namespace {
struct TestAsset : Engine::Object {
    int number = 0;
    static void Reflect(Engine::TypeBuilder<TestAsset>& t) { t.Field("number", &TestAsset::number); }
};
struct OtherAsset : Engine::Object {};

struct AssetFolder : testing::Test {
    void SetUp() override {
        previous = Engine::Assets::Root();
        root = std::filesystem::temp_directory_path() /
               ("fw_utils_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        // The folder name can repeat between runs, so leftovers of a run that missed TearDown go
        // first.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "TestAsset");
        Engine::Assets::SetRoot(root);
        Engine::Assets::ClearCache();
    }
    void TearDown() override {
        Engine::Assets::SetRoot(previous);
        Engine::Assets::ClearCache();
        std::filesystem::remove_all(root);
    }
    void Write(const std::string& rel, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the file is complete when
        // the caller reads it. The folder in rel must already exist.
        std::ofstream(root / rel) << text;
    }
    std::filesystem::path root, previous;
};
}  // namespace

ENGINE_TYPE(TestAsset, "Tests.Utils.TestAsset");
ENGINE_TYPE(OtherAsset, "Tests.Utils.OtherAsset");

TEST_F(AssetFolder, ResourcePropertyLoadsOnDemandAndRetriesAMissingAsset) {
    ResourceProperty<TestAsset> property("TestAsset/Late");
    Engine::LogCapture log;
    EXPECT_EQ(property.Value(), nullptr);
    // The failed read above must not be remembered: the same property has to find the file once it
    // exists.
    Write("TestAsset/Late.json", R"({"$type": "Tests.Utils.TestAsset", "number": 7})");
    ASSERT_NE(property.Value(), nullptr);
    EXPECT_EQ(property.Value()->number, 7);
    EXPECT_EQ(property.Value().get(), property.Value().get());
}

TEST_F(AssetFolder, SOUtilsNamesAssetsOfTheTypeOnly) {
    Write("TestAsset/Beta.json", R"({"$type": "Tests.Utils.TestAsset"})");
    Write("TestAsset/Alpha.json", R"({"$type": "Tests.Utils.TestAsset"})");
    Write("TestAsset/Other.json", R"({"$type": "Tests.Utils.OtherAsset"})");
    Write("TestAsset/Plain.json", R"({"number": 1})");
    // Beta is written first, yet the names come sorted. Other is dropped for its type and Plain
    // for having no $type.
    EXPECT_EQ(SOUtils::GetNames<TestAsset>(), (std::vector<std::string>{"Alpha", "Beta"}));
    EXPECT_EQ(SOUtils::GetNames<OtherAsset>("TestAsset"), (std::vector<std::string>{"Other"}));
    EXPECT_TRUE(SOUtils::GetNames<OtherAsset>().empty());
}
