#pragma once
// One row of the region list: localized region name, troop power, building icons and flag.
// The name shows as given at once and is then refined: "[name]" in "Region Localization",
// else in "Country Localization", else the bracketed name. A tap on the row's button reports
// the index of its entry.
#include <string>

#include "engine/core/Event.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "gameplay/Services/SurveyServices.h"

namespace Engine {
class Image;
class Label;
}  // namespace Engine

namespace TQ::UI {

class InspectionListPanelElement : public Engine::Component {
public:
    // Queries
    int Id() const { return _id; }
    Engine::Label* RegionNameText() const;
    Engine::Label* ArmyDataText() const;
    Engine::Label* BuildingDataText() const;
    Engine::Image* CountryFlag() const;

    // Changes
    void UpdateData(int index, const TQ::Gameplay::Services::InspectionData& data);
    void Click();

    // The row's index in the filtered, sorted entries.
    Engine::Event<int> OnClicked;

    // Binds Click to the Button on the row's object.
    void Awake() override;

    static void Reflect(Engine::TypeBuilder<InspectionListPanelElement>& t);

private:
    void RefineName(const std::string& name);

    Engine::Ref<Engine::Label> _regionNameText;
    Engine::Ref<Engine::Label> _armyDataText;
    Engine::Ref<Engine::Label> _buildingDataText;
    Engine::Ref<Engine::Image> _countryFlag;
    int _id = 0;
    // Bumped by every fill, so a look-up for an earlier entry never lands on this one.
    unsigned _fill = 0;
};

}  // namespace TQ::UI
