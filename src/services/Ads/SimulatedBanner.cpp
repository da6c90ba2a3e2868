#include "services/Ads/SimulatedBanner.h"

#include "engine/core/TypeReflection.h"

ENGINE_TYPE(LumeGames::LumeAds::SimulatedBanner, "LumeGames.LumeAds.SimulatedBanner", Engine::Component,
            LumeGames::LumeAds::IAdBanner);
