#pragma once
// The kinds of advertisement.

namespace LumeGames::LumeAds {

enum class AdType : int { interstitial = 0, rewarded = 1, banner = 2 };

}  // namespace LumeGames::LumeAds
