// Screenshot modes of the offers that sell store products over the HUD: "skip_offer" (the
// three packs filled as after a paid rewarded ad), "no_ads", "no_ads_plus" and "no_ads_premium".
#include <string>

#include "engine/core/Registration.h"
#include "engine/scene/GameObject.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/UI/Base/UIContainer.h"
#include "gameplay/Services/ScreensServices.h"
#include "screens/Offers/OfferPopUp.h"
#include "screens/ScreenshotMode/ScreenshotMode.h"
#include "services/Offers/NoAdsOffer.h"
#include "services/Offers/SkipOffer.h"

namespace {

using TQ::UI::ScreenshotMode;

// RewardShown goes through the normal request, which fills the buttons only when accepted; the
// pop-up is then activated directly, so that step does not depend on the request's result. If the
// offer or its pop-up is not found, nothing is added to the HUD.
void Skip(ScreenshotMode::Scene& scene) {
    ScreenshotMode::ShowHud(scene);
    SkipOffer* offer = nullptr;
    SystemHandlerExtension::TryGetEntitySystemComponent(scene.systems, offer);
    if (!offer || !offer->PopUp()) return;
    offer->RewardShown();
    offer->PopUp()->gameObject()->SetActive(true);
}

// The plus and premium offers derive from NoAdsOffer, so the search by type is narrowed by Name()
// to the wanted one. Activating the pop-up directly makes no offer request, and with no match only
// the HUD is shown.
void NoAds(ScreenshotMode::Scene& scene, const std::string& name) {
    ScreenshotMode::ShowHud(scene);
    for (auto* offer : SystemHandlerExtension::GetEntitiesOfType<NoAdsOffer>(scene.systems))
        if (offer->Name() == name && offer->PopUp()) offer->PopUp()->gameObject()->SetActive(true);
}

ENGINE_REGISTER(ScreenshotMode::Registrar("skip_offer", Skip));
ENGINE_REGISTER(ScreenshotMode::Registrar("no_ads", [](ScreenshotMode::Scene& s) { NoAds(s, "NoAdsOffer"); }));
ENGINE_REGISTER(ScreenshotMode::Registrar("no_ads_plus", [](ScreenshotMode::Scene& s) { NoAds(s, "NoAdsPlusOffer"); }));
ENGINE_REGISTER(ScreenshotMode::Registrar("no_ads_premium", [](ScreenshotMode::Scene& s) { NoAds(s, "NoAdsPremiumOffer"); }));

}  // namespace
