/*
 * Turns a list of three countries into choice rows and checks which ones survive: a normal one
 * with two regions, one without regions, and one that has a region but is blacklisted.
 */
#include <gtest/gtest.h>

#include "gameplay/Controllers/CountryDataTranslator.h"
#include "world/Countries/Country.h"
#include "world/Countries/CountryExceptor.h"
#include "world/Countries/Region.h"

TEST(CountryRows, CountryChoiceRowsSkipBlacklistedAndOptionallyEmptyCountries) {
    CountryExceptor lists;
    auto black = std::make_shared<CountryBlacklist>();
    black->SetIdentifiers({"UNDEFINED", "ZZ"});
    lists.SetLists(black, std::make_shared<CountryVoidList>());

    auto a = std::make_shared<Country>("Aland", "AL", nullptr);
    a->AddRegion(std::make_shared<Region>("AL-1"));
    a->AddRegion(std::make_shared<Region>("AL-2"));
    auto empty = std::make_shared<Country>("Bland", "BL", nullptr);
    auto blacklisted = std::make_shared<Country>("Zedland", "ZZ", nullptr);
    blacklisted->AddRegion(std::make_shared<Region>("ZZ-1"));
    std::vector<std::shared_ptr<ICountry>> list{a, empty, blacklisted};
    auto rows = CountryDataTranslator::GetUICountryData(lists, list, false);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].CountryKey, "AL");
    EXPECT_EQ(rows[0].RegionsCount, 2);
    EXPECT_EQ(rows[0].CountryName, "Aland");
    // The last argument set to true also drops the country without regions: 3 countries less ZZ
    // and BL leaves 1 row, against 2 rows with false.
    EXPECT_EQ(CountryDataTranslator::GetUICountryData(lists, list, true).size(), 1u);
}
