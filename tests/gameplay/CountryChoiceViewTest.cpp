#include "GameplayFixture.h"

using namespace GameplayTest;

namespace {

class CountryChoice : public GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        withScreen = true;
        Build();
    }
};

}  // namespace

TEST_F(CountryChoice, TheScreenListsThePlayableCountriesAndApprovesThroughTheHandler) {
    // The placeholder country and countries without regions get no tile.
    EXPECT_EQ(countryPanel->calls, (std::vector<std::string>{"tile AA", "tile BB", "tile CC"}));
    countryPanel->calls.clear();
    ASSERT_TRUE(countryPanel->select);
    countryPanel->select("CC");
    // The tile selects the country on the planet, which highlights the tile again.
    EXPECT_EQ(countryPanel->calls, (std::vector<std::string>{"highlight CC", "approve button", "approve button"}));
    EXPECT_EQ(player->CurrentCountry()->Key(), "CC");
    countryPanel->approve();
    EXPECT_EQ(player->PlayerCountry()->Key(), "CC");
    EXPECT_EQ(codes, (std::vector<std::string>{"country_approve"}));
}

TEST_F(CountryChoice, ASelectionOnThePlanetHighlightsTheTile) {
    countryPanel->calls.clear();
    countryHandler->SelectCountryAndRegion("BB", "BB-3");  // as a tap on BB-3 does
    EXPECT_EQ(countryPanel->calls, (std::vector<std::string>{"highlight BB", "approve button"}));
}

TEST_F(CountryChoice, ALaterStartLeavesTheScreenAlone) {
    Approve("AA");
    Saves().SaveCacheToDisk();
    Restart();
    Build();
    EXPECT_TRUE(countryPanel->calls.empty());
    EXPECT_FALSE(countryPanel->select);
}
