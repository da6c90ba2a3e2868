#pragma once
// The rows of the country-choice screen made from the planet's countries.
#include <memory>
#include <vector>

#include "gameplay/Services/UICountryData.h"
#include "world/Countries/CountryExceptor.h"
#include "world/Countries/ICountry.h"

class CountryDataTranslator {
public:
    // One row per country in order, skipping blacklisted ones and, with excludeEmpty, those without
    // regions; each row carries the country's flag, loaded here.
    static std::vector<UICountryData> GetUICountryData(const CountryExceptor& lists, const std::vector<std::shared_ptr<ICountry>>& countries,
                                                       bool excludeEmpty);
};
