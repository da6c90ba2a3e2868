#pragma once
// The choice of a region's role after a conquest ("region_type_select_panel"): one card per
// region type. The first Show wires its cards to the listeners OnTypeSelected has at that
// moment, for as many cards as that list has entries; later Shows only refill the texts.
// Becoming active announces the panel as shown, so Show announces it twice.
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Ref.h"
#include "framework/UI/Base/UIPanel.h"
#include "gameplay/Services/IRegionTypePanel.h"

namespace TQ::UI {

class RegionTypePanelElement;

class RegionTypePanel : public UIPanel, public TQ::Gameplay::Services::IRegionTypePanel {
public:
    static constexpr const char* PanelKey = "region_type_select_panel";
    using RegionTypeData = TQ::Gameplay::Services::RegionTypeData;

    RegionTypePanel() = default;

    void Show(const std::vector<RegionTypeData>& data) override;
    void Show() override;
    void Hide() override;
    Engine::Event<const std::string&>& OnTypeSelected() override { return _onTypeSelected; }

    bool IsInitialized() const { return _initialized; }
    size_t ElementCount() const { return _elements.size(); }
    RegionTypePanelElement* Element(size_t index) const;

    void OnEnable() override;

    static void Reflect(Engine::TypeBuilder<RegionTypePanel>& t);

private:
    std::vector<Engine::Ref<RegionTypePanelElement>> _elements;
    bool _initialized = false;
    Engine::Event<const std::string&> _onTypeSelected;
};

}  // namespace TQ::UI
