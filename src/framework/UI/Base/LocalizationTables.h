#pragma once
// Names of the string tables: general texts, country names, region names.
#include <string_view>

class LocalizationTables {
public:
    static constexpr std::string_view TextLocalization = "Text Localization";
    static constexpr std::string_view CountryLocalization = "Country Localization";
    static constexpr std::string_view RegionLocalization = "Region Localization";
};
