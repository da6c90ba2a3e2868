#pragma once
// What the inspection controllers hand to the inspection screens, and the region list
// panel they drive (InspectionListPanel). The screens live in a higher layer and implement
// the panel; the controllers find it in the active UI container by type.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/Sprite.h"

namespace TQ::Gameplay::Services {

// One running inspection (CurrentInspectionsPanel.InpectionUIData): the region and the
// remaining fraction of its countdown, from 1 down to 0.
struct InpectionUIData {
    std::string Key;
    float Value = 0.0f;
};

// One row of the region list.
struct InspectionData {
    Engine::SpritePtr CountryFlag;
    // "{0:0} {1}" of the troop power and the power icon.
    std::string ArmyData;
    // The building icons, joined.
    std::string BuildingsData;
    // The region's name, or its owner's when the region has none.
    std::string RegionName;
    std::string RegionKey;
    std::string CountryKey;
    // The troop power, truncated.
    int Strength = 0;
};

// The paged list of the player's regions and of explored enemy regions (InspectionListPanel).
class IInspectionListPanel {
public:
    virtual ~IInspectionListPanel() = default;
    // Resets page, sort, search and mode buttons.
    virtual void Initialize() = 0;
    // Keeps, filters, sorts and pages the rows and shows the first page.
    virtual void UpdateData(const std::vector<InspectionData>& rows) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void SetupModeButtons(std::function<void()> playerList, std::function<void()> inspectionList) = 0;
    // Raised by a row tap (country key, region key); the panel then hides.
    virtual Engine::Event<const std::string&, const std::string&>& OnElementSelected() = 0;
    virtual Engine::Event<>& OnInspectRandomClicked() = 0;
};

}  // namespace TQ::Gameplay::Services
