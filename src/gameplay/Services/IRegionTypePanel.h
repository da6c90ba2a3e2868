#pragma once
// The region type panel (RegionTypePanel): one card per region type.
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "gameplay/Services/RegionTypeData.h"

namespace TQ::Gameplay::Services {

class IRegionTypePanel {
public:
    virtual ~IRegionTypePanel() = default;
    // The first call wires card i to OnTypeSelected with entry i's type; every call shows
    // the panel and fills the cards.
    virtual void Show(const std::vector<RegionTypeData>& data) = 0;
    virtual void Hide() = 0;
    // The chosen card's type string.
    virtual Engine::Event<const std::string&>& OnTypeSelected() = 0;
};

}  // namespace TQ::Gameplay::Services
