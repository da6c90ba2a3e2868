/*
 * Switches the banner strip on and off and remembers whether it is open.
 */
#include "services/Ads/SimulatedBanner.h"

#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"

namespace LumeGames::LumeAds {

void SimulatedBanner::SetOpen(bool open) {
    // Stored first and regardless of the strip, so IsOpen follows the last call even without one.
    _isOpen = open;
    if (auto* strip = _strip.Get()) strip->SetActive(open);
}

void SimulatedBanner::Reflect(Engine::TypeBuilder<SimulatedBanner>& t) { t.Field("_strip", &SimulatedBanner::_strip); }

}  // namespace LumeGames::LumeAds

ENGINE_TYPE(LumeGames::LumeAds::SimulatedBanner, "LumeGames.LumeAds.SimulatedBanner", Engine::Component,
            LumeGames::LumeAds::IAdBanner);
