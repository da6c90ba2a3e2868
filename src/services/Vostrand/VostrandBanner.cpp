/*
 * Records each request in the open flag and passes the same value to the publisher's static
 * switch; no outcome is read back.
 */
#include "services/Vostrand/VostrandBanner.h"

#include "engine/core/TypeReflection.h"
#include "services/Publisher/AdsManager.h"

namespace Vostrand {

void VostrandBanner::ShowBanner() {
    _isOpen = true;
    TQ::SDK::AdsManager::ToggleBanner(true);
}

void VostrandBanner::HideBanner() {
    _isOpen = false;
    TQ::SDK::AdsManager::ToggleBanner(false);
}

}  // namespace Vostrand

ENGINE_TYPE(Vostrand::VostrandBanner, "Vostrand.VostrandBanner", Engine::Component, LumeGames::LumeAds::IAdBanner);
