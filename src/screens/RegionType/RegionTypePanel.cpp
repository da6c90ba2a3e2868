/*
 * Wires the cards on the first filled Show and refreshes their texts on each one. Cards and data
 * are matched by index, and Element guards both loops against a missing card.
 */
#include "screens/RegionType/RegionTypePanel.h"

#include "engine/core/TypeReflection.h"
#include "screens/RegionType/RegionTypePanelElement.h"

namespace TQ::UI {

RegionTypePanelElement* RegionTypePanel::Element(size_t index) const {
    return index < _elements.size() ? _elements[index].Get() : nullptr;
}

void RegionTypePanel::Show(const std::vector<RegionTypeData>& data) {
    // Initialize adds a click listener on each call, so running this again would raise one click
    // several times. The flag is also a reflected field, so a panel loaded with it set skips the
    // wiring.
    if (!_initialized) {
        // The listeners as they are now; later ones are not called by the cards.
        const Engine::Event<const std::string&> listeners = _onTypeSelected;
        for (size_t i = 0; i < data.size(); ++i)
            if (auto* card = Element(i)) {
                card->Initialize(data[i].TypeString);
                card->OnClicked.Add([listeners](const std::string& type) { listeners(type); });
            }
        _initialized = true;
    }
    Show();
    // Cards beyond the end of the data are not touched and keep their former texts.
    for (size_t i = 0; i < data.size(); ++i)
        if (auto* card = Element(i)) card->UpdateInfo(data[i].AvailableBuildings, data[i].RegionsCount);
}

void RegionTypePanel::Show() { SetShown(PanelKey, true); }

void RegionTypePanel::Hide() { SetShown(PanelKey, false); }

void RegionTypePanel::OnEnable() { OnMenuActive(PanelKey, true, this); }

void RegionTypePanel::Reflect(Engine::TypeBuilder<RegionTypePanel>& t) {
    t.Field("_elements", &RegionTypePanel::_elements).Field("_initialized", &RegionTypePanel::_initialized);
}

}  // namespace TQ::UI

ENGINE_TYPE(TQ::UI::RegionTypePanel, "TQ.UI.RegionTypePanel", TQ::UI::UIPanel);
