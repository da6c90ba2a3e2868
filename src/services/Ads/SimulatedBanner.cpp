#include "services/Ads/SimulatedBanner.h"

ENGINE_TYPE(LumeGames::LumeAds::SimulatedBanner, "LumeGames.LumeAds.SimulatedBanner", Engine::Component,
            LumeGames::LumeAds::IAdBanner);
