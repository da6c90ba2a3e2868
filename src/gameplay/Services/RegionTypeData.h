#pragma once
// One card of the region type panel.
#include <string>

namespace TQ::Gameplay::Services {

struct RegionTypeData {
    std::string TypeString;  // handed back when the card is chosen
    std::string AvailableBuildings;  // building icons as inline sprite tags
    int RegionsCount = 0;  // the player's regions of this type
};

}  // namespace TQ::Gameplay::Services
