#include <gtest/gtest.h>

#include "gameplay/Controllers/CountryDataTranslator.h"
#include "world/Countries/Country.h"
#include "world/Countries/CountryExceptor.h"
#include "world/Countries/Region.h"

namespace {

class CountryRows : public ::testing::Test {
protected:
    void SetUp() override {
        auto black = std::make_shared<CountryBlacklist>();
        black->SetIdentifiers({"UNDEFINED", "ZZ"});
        CountryExceptor::SetLists(black, std::make_shared<CountryVoidList>());
    }
    void TearDown() override { CountryExceptor::Reset(); }
};

}  // namespace

TEST_F(CountryRows, CountryChoiceRowsSkipBlacklistedAndOptionallyEmptyCountries) {
    auto a = std::make_shared<Country>("Aland", "AL", nullptr);
    a->AddRegion(std::make_shared<Region>("AL-1"));
    a->AddRegion(std::make_shared<Region>("AL-2"));
    auto empty = std::make_shared<Country>("Bland", "BL", nullptr);
    auto black = std::make_shared<Country>("Zedland", "ZZ", nullptr);
    black->AddRegion(std::make_shared<Region>("ZZ-1"));
    std::vector<std::shared_ptr<ICountry>> list{a, empty, black};
    auto rows = CountryDataTranslator::GetUICountryData(list, false);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].CountryKey, "AL");
    EXPECT_EQ(rows[0].RegionsCount, 2);
    EXPECT_EQ(rows[0].CountryName, "Aland");
    EXPECT_EQ(CountryDataTranslator::GetUICountryData(list, true).size(), 1u);
}
