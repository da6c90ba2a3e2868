#pragma once
#include <memory>
#include <vector>

#include "world/Countries/CountryExceptor.h"
#include "world/Countries/ICountry.h"
#include "world/Screens/UICountryData.h"

class CountryDataTranslator {
public:
    // One row per country in order, skipping blacklisted ones and, with excludeEmpty, those without
    // regions; each row carries the country's flag, loaded here.
    static std::vector<UICountryData> GetUICountryData(const CountryExceptor& lists, const std::vector<std::shared_ptr<ICountry>>& countries,
                                                       bool excludeEmpty);
};
