#pragma once
// What one shown advertisement earned, in a currency.
#include <string>
#include <utility>

namespace LumeGames::LumeAds {

struct AdRevenue {
    AdRevenue(double revenue, std::string currency) : Revenue(revenue), Currency(std::move(currency)) {}

    double Revenue = 0;
    std::string Currency;
};

}  // namespace LumeGames::LumeAds
