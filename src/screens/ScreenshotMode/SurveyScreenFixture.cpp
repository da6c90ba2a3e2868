// Screenshot mode of the inspection offer: "inspection" (the offer of a region 120 degrees
// of arc from the capital at the first inspection, 7.5 coins, more than the wallet holds) and the strip of two running
// inspections. It hides the country selection of a first start.
#include "engine/core/Registration.h"
#include "engine/scene/GameObject.h"
#include "framework/Economy/Base/BigNumber.h"
#include "framework/UI/Base/UIContainer.h"
#include "gameplay/Services/ScreensServices.h"
#include "screens/Survey/SurveyStripPanel.h"
#include "screens/Survey/SurveyOfferPanel.h"
#include "screens/ScreenshotMode/ScreenshotMode.h"

namespace TQ::UI {

namespace {

void Inspection(ScreenshotMode::Scene& scene) {
    ScreenshotMode::HideCountryChoice(scene);
    auto* panel = scene.container.GetElementByType<InspectionPanel>();
    if (!panel) panel = scene.container.gameObject()->GetComponentInChildren<InspectionPanel>(true);
    // A wallet short of the price: the inspect button is off and the ad button offered.
    if (panel) {
        panel->Show(TQ::Gameplay::Base::BigNumber(7.5f).ToString(), false);
        panel->SetVisible(true);
    }
    // Two running inspections in the strip, three quarters and a quarter of their time left.
    if (auto* strip = scene.container.GetElementByType<CurrentInspectionsPanel>()) strip->UpdateData({{"DE-BY", 0.75f}, {"FR-IDF", 0.25f}});
}

ENGINE_REGISTER(ScreenshotMode::Registrar("inspection", Inspection));

}  // namespace

}  // namespace TQ::UI
