// Screenshot mode of the inspection offer: "inspection" (the offer of a region 120 degrees
// of arc from the capital at the first inspection, 7.5 coins). It hides the country
// selection of a first start.
#include "engine/core/Registration.h"
#include "engine/scene/GameObject.h"
#include "framework/Economy/Base/BigNumber.h"
#include "framework/UI/Base/UIContainer.h"
#include "gameplay/Services/ScreensServices.h"
#include "screens/Survey/SurveyOfferPanel.h"
#include "screens/ScreenshotMode/ScreenshotMode.h"

namespace TQ::UI {

namespace {

void Inspection(ScreenshotMode::Scene& scene) {
    if (auto* choice = dynamic_cast<Engine::Component*>(scene.container.GetElementByType<TQ::Gameplay::Services::ISelectCountryPanel>()))
        choice->gameObject()->SetActive(false);
    auto* panel = scene.container.GetElementByType<InspectionOfferPanel>();
    if (!panel) panel = scene.container.gameObject()->GetComponentInChildren<InspectionOfferPanel>(true);
    if (panel) panel->Show(TQ::Gameplay::Base::BigNumber(7.5f).ToString());
}

ENGINE_REGISTER(ScreenshotMode::Registrar("inspection", Inspection));

}  // namespace

}  // namespace TQ::UI
