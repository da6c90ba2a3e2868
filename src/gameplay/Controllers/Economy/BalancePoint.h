#pragma once
// The x at which the economy reads its balance curves: regions the country holds beyond
// the player's start regions (the player-country controller's count), plus one (1 right
// after the start).
#include "gameplay/Controllers/PlayerCountryHandler.h"

namespace TQ::Gameplay::Controllers {

inline float BalancePoint(const ICountry* country, const PlayerCountryHandler* player) {
    int regions = country ? int(country->Regions().size()) : 0;
    int start = player ? player->PLAYER_START_REGIONS : 0;
    return float(regions - start + 1);
}

}  // namespace TQ::Gameplay::Controllers
