#pragma once
// Outcome of an advertisement request, as the ad adapters write it into the request.

namespace LumeGames::LumeAds {

enum class AdResult : int { empty = 0, success = 1, not_available = 2, waited = 3, start = 4, watched = 5, clicked = 6, canceled = 7 };

}  // namespace LumeGames::LumeAds
