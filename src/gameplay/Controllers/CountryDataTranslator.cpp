/*
 * Builds the UI rows for a list of countries in their given order, leaving out null and
 * blacklisted ones.
 */
#include "gameplay/Controllers/CountryDataTranslator.h"

#include "world/Countries/CountryExceptor.h"

std::vector<UICountryData> CountryDataTranslator::GetUICountryData(const CountryExceptor& lists,
                                                                  const std::vector<std::shared_ptr<ICountry>>& countries, bool excludeEmpty) {
    std::vector<UICountryData> out;
    for (const auto& c : countries) {
        if (!c || lists.IsBlacklisted(*c)) continue;
        // Tested before the row is built, so no flag is loaded for a country that is left out.
        if (excludeEmpty && c->Regions().empty()) continue;
        out.emplace_back(int(c->Regions().size()), c->Name(), c->Key(), c->LoadFlag());
    }
    return out;
}
