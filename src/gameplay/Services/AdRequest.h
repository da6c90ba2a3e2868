#pragma once
// One advertisement request: a placement name and the actions to run on display, reward,
// close and give-up. Actions are multicast and may be empty. The caller keeps no hold on
// a request once it has handed it over.
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "gameplay/Services/AdResult.h"

namespace LumeGames::LumeAds {

class AdRequest {
public:
    explicit AdRequest(std::string placementName) : PlacementName(std::move(placementName)) {}

    std::string PlacementName;
    // Free text carried with the request.
    std::string Status;
    // The request has ended: the ad was closed, or none could be shown.
    Engine::Event<> OnClose;
    // The ad was accepted for display.
    Engine::Event<> OnDisplay;
    // The reward was earned.
    Engine::Event<> OnReward;
    // The player gave up waiting, or the ad failed before it could finish.
    Engine::Event<> OnNotWaited;
    AdResult result = AdResult::empty;
};

using AdRequestPtr = std::shared_ptr<AdRequest>;

}  // namespace LumeGames::LumeAds
