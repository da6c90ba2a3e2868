#pragma once
// Anything that grants something for a rewarded advertisement. It raises OnRewardADRequest
// with a new request whose OnReward grants the effect; the broker decides whether an ad or
// a skip ticket pays for it. With nobody listening a requester does nothing.
#include "gameplay/Services/AdRequest.h"

namespace TQ::SDK {

class IRewardADRequestable {
public:
    using RewardADRequestEvent = Engine::Event<const LumeGames::LumeAds::AdRequestPtr&>;

    virtual ~IRewardADRequestable() = default;
    virtual RewardADRequestEvent& OnRewardADRequest() = 0;
};

}  // namespace TQ::SDK
