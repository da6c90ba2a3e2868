/*
 * Builds the rows a country list shows, leaving out null entries and keeping the input order.
 */
#include "world/Countries/CountryDataTranslator.h"

#include "world/Countries/CountryExceptor.h"

std::vector<UICountryData> CountryDataTranslator::GetUICountryData(const std::vector<std::shared_ptr<ICountry>>& countries,
                                                                  bool excludeEmpty) {
    std::vector<UICountryData> out;
    for (const auto& c : countries) {
        if (!c || CountryExceptor::IsBlacklisted(*c)) continue;
        if (excludeEmpty && c->Regions().empty()) continue;
        // LoadFlag is used because Flag would give null for an authored flag not yet resolved.
        out.emplace_back(int(c->Regions().size()), c->Name(), c->Key(), c->LoadFlag());
    }
    return out;
}
