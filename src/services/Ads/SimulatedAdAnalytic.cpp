/*
 * Appends each ad report to one list, so availability, start and watch reports stay in order of
 * arrival across placements and ad types. Entries are not removed, so the list grows as long as
 * the component lives.
 */
#include "services/Ads/SimulatedAdAnalytic.h"

#include "engine/core/TypeReflection.h"

namespace LumeGames::LumeAds {

void SimulatedAdAnalytic::VideoAdsAvailable(AdType type, const std::string& placement, AdResult result) {
    _reports.push_back({Report::Kind::Available, type, placement, result});
}

void SimulatedAdAnalytic::VideoAdsStarted(AdType type, const std::string& placement, AdResult result) {
    _reports.push_back({Report::Kind::Started, type, placement, result});
}

// The revenue is ignored; the entry has no field for it.
void SimulatedAdAnalytic::VideoAdsWatch(AdType type, const std::string& placement, AdResult result, const AdRevenue&) {
    _reports.push_back({Report::Kind::Watch, type, placement, result});
}

void SimulatedAdAnalytic::Reflect(Engine::TypeBuilder<SimulatedAdAnalytic>& t) { t.Field("_connected", &SimulatedAdAnalytic::_connected); }

}  // namespace LumeGames::LumeAds

ENGINE_TYPE(LumeGames::LumeAds::SimulatedAdAnalytic, "LumeGames.LumeAds.SimulatedAdAnalytic", Engine::Component,
            LumeGames::LumeAds::IAdAnalytic);
