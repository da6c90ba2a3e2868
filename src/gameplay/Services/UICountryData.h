/*
 * Bundles a country's name, key, flag and region count into one value.
 */
#pragma once
// One row of the country-choice screen.
#include <memory>
#include <string>

#include "engine/ui/Sprite.h"

struct UICountryData {
    int RegionsCount = 0;
    std::string CountryName;
    std::string CountryKey;
    std::shared_ptr<Engine::Sprite> CountryFlag;

    // Declaring this constructor removes the default one, so a row can't be created without its
    // values.
    UICountryData(int regionsCount, std::string countryName, std::string countryKey, std::shared_ptr<Engine::Sprite> countryFlag)
        : RegionsCount(regionsCount), CountryName(std::move(countryName)), CountryKey(std::move(countryKey)),
          CountryFlag(std::move(countryFlag)) {}
};
