// The shipped skin catalogue: a flag skin for every country of the planet, the starting
// face and hat, our own drawn faces and hats with art that loads, and prices a tile can show.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/assets/Assets.h"
#include "meta/Skins/SkinShop.h"

namespace {

using namespace TQ::Gameplay::Skins;

// Reads the catalogue once per test from the directory in ORB_ASSETS. The root must be switched
// and the cache emptied before the read, or it would look in the wrong place. TearDown undoes
// both, even after a failed SetUp.
class SkinContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        _previous = Engine::Assets::Root();
        const char* root = std::getenv("ORB_ASSETS");
        ASSERT_NE(root, nullptr);
        Engine::Assets::SetRoot(root);
        Engine::Assets::ClearCache();
        ASSERT_TRUE(catalog.Read(SkinCatalog::DefaultPath));
    }
    void TearDown() override {
        Engine::Assets::SetRoot(_previous);
        Engine::Assets::ClearCache();
    }
    std::filesystem::path _previous;
    SkinCatalog catalog;
};

TEST_F(SkinContentTest, EveryCountryOfThePlanetHasItsFlagSkin) {
    auto countries = Engine::Assets::LoadJson("Planets/Earth/LOD0/CountriesData");
    ASSERT_TRUE(countries);
    const auto keys = catalog.Keys(SkinType::Flag);
    const std::set<std::string> flags(keys.begin(), keys.end());
    // Guards the loop below, which would pass without checking anything if the list were empty.
    ASSERT_GT(countries->at("_countries").size(), 200u);
    for (const auto& country : countries->at("_countries")) {
        const std::string key = country.at("_countryKey");
        EXPECT_TRUE(flags.count(key)) << "no flag skin for " << key;
    }
    // Goes over the flags, not the countries, so a flag skin that belongs to no country must have
    // its picture too.
    for (const auto& flag : catalog.Flags()) EXPECT_TRUE(SkinSprite(flag->Item())) << flag->Key();
}

TEST_F(SkinContentTest, PricesStayBelowAThousandWithoutPrefix) {
    // A generic lambda, because the three lists hold different skin types. A price of 0 passes,
    // 1000 doesn't.
    auto check = [](const auto& list) {
        for (const auto& skin : list) {
            const auto& value = skin->Price().Value();
            EXPECT_EQ(value.PrefixIndex(), 0) << skin->Key();
            EXPECT_GE(value.Number(), 0.0f) << skin->Key();
            EXPECT_LT(value.Number(), 1000.0f) << skin->Key();
        }
    };
    check(catalog.Faces());
    check(catalog.Flags());
    check(catalog.Hats());
}

TEST_F(SkinContentTest, KeysAreUniqueAndTheDefaultsComeFirst) {
    for (SkinType type : {SkinType::Face, SkinType::Flag, SkinType::Hat}) {
        const auto keys = catalog.Keys(type);
        // A set drops duplicates, so equal sizes mean no key occurs twice within a kind. Different
        // kinds may share one, as DEFAULT does.
        EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), keys.size());
    }
    ASSERT_FALSE(catalog.Faces().empty());
    ASSERT_FALSE(catalog.Hats().empty());
    EXPECT_EQ(catalog.Faces().front()->Key(), "DEFAULT");
    EXPECT_EQ(catalog.Hats().front()->Key(), "DEFAULT");
}

TEST_F(SkinContentTest, OurDrawnFacesAndHatsLoadAndMixTheWaysToGetThem) {
    int faces = 0, hats = 0, advert = 0, hidden = 0;
    for (const auto& face : catalog.Faces()) {
        // Just items whose path begins with Skins/ are our own; the others are left out of the
        // counts.
        if (face->Item().rfind("Skins/", 0) != 0) continue;
        ++faces;
        EXPECT_TRUE(SkinSprite(face->Item())) << face->Key();
        // The flags are added as 0 or 1, so the sums count the skins; faces and hats share them.
        advert += face->PerAdvert();
        hidden += !face->Explored();
    }
    for (const auto& hat : catalog.Hats()) {
        if (hat->Item().path.rfind("Skins/", 0) != 0) continue;
        ++hats;
        auto hatTemplate = hat->Item().Get();
        ASSERT_TRUE(hatTemplate) << hat->Key();
        // A hat is a template, not a picture: its sprite path is read from the first component,
        // and at() throws if the template is built differently.
        const std::string sprite = hatTemplate->Data().at("components").at(0).at("_sprite");
        EXPECT_TRUE(SkinSprite(sprite)) << hat->Key();
        advert += hat->PerAdvert();
        hidden += !hat->Explored();
    }
    EXPECT_GE(faces, 8);
    EXPECT_GE(hats, 8);
    EXPECT_GT(advert, 0);
    EXPECT_GT(hidden, 0);
}

}  // namespace
