#include "screens/Survey/SurveyOfferView.h"

#include "framework/EntitySystem/EntitySystem.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "framework/UI/Base/UIService.h"
#include "gameplay/Controllers/Survey/SurveySystem.h"
#include "screens/Survey/SurveyStripPanel.h"
#include "screens/Survey/SurveyOfferPanel.h"
#include "engine/core/TypeReflection.h"

namespace TQ::UI {

using TQ::Gameplay::Controllers::InspectionSystem;

void InspectionOfferView::Initialize(EntitySystem& system) {
    SystemHandler* systems = system.Systems();
    if (!systems) return;
    if (auto* ui = systems->GetSystemOfType<UIService>()) _panel = ui->GetElementByType<InspectionOfferPanel>();
    SystemHandlerExtension::TryGetEntitySystemComponent(*systems, _inspectionSystem);
    if (!_inspectionSystem) return;
    // The running inspections' strip: it mirrors the controller's list, and a tap flies to that inspection.
    if (auto* ui = systems->GetSystemOfType<UIService>()) _strip = ui->GetElementByType<CurrentInspectionsPanel>();
    if (_strip) {
        _inspectionSystem->OnInspectionDataChanged += [this](const std::vector<TQ::Gameplay::Services::InpectionUIData>& data) {
            if (_strip) _strip->UpdateData(data);
        };
        _strip->OnClicked += [this](const std::string& key) { _inspectionSystem->InspectFromView(key); };
    }
    if (!_panel) return;
    _panel->Hide();
    _inspectionSystem->OnRegionToInspectSelected += [this](SphereObject*, const TQ::Gameplay::Base::BigNumber& price) {
        _panel->Show(price.ToString());
    };
    _inspectionSystem->OnRegionToInspectDeselected += [this] { _panel->Hide(); };
    _panel->RegisterPayCallback([this] { _inspectionSystem->Inspect(false); });
    _panel->RegisterAdCallback([this] { _inspectionSystem->Inspect(true); });
}

}  // namespace TQ::UI

ENGINE_TYPE(TQ::UI::InspectionOfferView, "TQ.UI.InspectionOfferView", IEntityComponentInit);
