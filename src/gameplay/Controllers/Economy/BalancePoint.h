#pragma once
// The x at which the economy reads its balance curves: regions the country holds beyond
// the player's start regions, plus one (1 right after the start).
#include "gameplay/Controllers/PlayerCountryHandler.h"

namespace TQ::Gameplay::Controllers {

inline float BalancePoint(const ICountry* country) {
    int regions = country ? int(country->Regions().size()) : 0;
    return float(regions - PlayerCountryHandler::PLAYER_START_REGIONS + 1);
}

}  // namespace TQ::Gameplay::Controllers
