#pragma once
// What a taken pickup gives, as the pop-up over the tap shows it. The pickups belong to the
// meta-game, a higher layer; the "collectable_interact" event carries the pickup itself.
#include <string>
#include <vector>

namespace TQ::Gameplay::Services {

class ICollectableResources {
public:
    virtual ~ICollectableResources() = default;
    // One text per resource, in order: its amount and currency icon.
    virtual std::vector<std::string> ResourceTexts() const = 0;
};

}  // namespace TQ::Gameplay::Services
