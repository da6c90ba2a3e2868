// Screenshot modes "skin_offer" and "lost_region": the pop-ups of the two offers over
// the HUD, filled with the flags and name of real countries of the planet.
#include "engine/core/Registration.h"
#include "engine/scene/GameObject.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/UI/Base/UIContainer.h"
#include "gameplay/Services/ScreensServices.h"
#include "meta/Offers/LostRegionOffer.h"
#include "meta/Offers/SkinOffer.h"
#include "meta/Skins/SkinShop.h"
#include "screens/Offers/OfferPopUp.h"
#include "screens/ScreenshotMode/ScreenshotMode.h"
#include "world/Countries/ICountry.h"
#include "world/Planet/CountryHandler.h"

namespace {

using TQ::UI::ScreenshotMode;

// Null when the scene has no CountryHandler; otherwise it is whatever GetCountry gives for the
// key, so callers test the result.
std::shared_ptr<ICountry> CountryOf(ScreenshotMode::Scene& scene, const char* key) {
    auto* countries = TQ::Gameplay::Planet::CountryHandler::From(&scene.systems);
    return countries ? countries->GetCountry(key) : nullptr;
}

// The pop-up of the scene's offer of type Offer, when it is a View.
template <class Offer, class View>
View* PopUpOf(ScreenshotMode::Scene& scene) {
    // Starts null so that a lookup which sets nothing ends in a null result.
    Offer* offer = nullptr;
    SystemHandlerExtension::TryGetEntitySystemComponent(scene.systems, offer);
    // PopUp() is null until the offer's Create has succeeded; the cast passes that on and also
    // gives null for a pop-up of another type.
    return offer ? dynamic_cast<View*>(offer->PopUp()) : nullptr;
}

void Skin(ScreenshotMode::Scene& scene) {
    ScreenshotMode::ShowHud(scene);
    auto* popUp = PopUpOf<SkinOffer, TQ::UI::SkinOfferPopUp>(scene);
    auto country = CountryOf(scene, "FR");
    // With either piece missing, the shot keeps just the HUD.
    if (!popUp || !country) return;
    TQ::Gameplay::Skins::SkinShop* shop = nullptr;
    SystemHandlerExtension::TryGetEntitySystemComponent(scene.systems, shop);
    auto flag = shop ? shop->GetFlag(country->Key()) : nullptr;
    // The shop's flag for the country comes first; without a shop or such a flag, the country's
    // own is loaded.
    popUp->Initialize(flag ? flag : country->LoadFlag(), country->Name());
    // Switched on directly, past OfferSystem's queue, so the offer does not become the current one
    // and show conditions, priority and white list play no part.
    popUp->gameObject()->SetActive(true);
}

void LostRegion(ScreenshotMode::Scene& scene) {
    ScreenshotMode::ShowHud(scene);
    auto* popUp = PopUpOf<LostRegionOffer, TQ::UI::LostRegionOfferPopUp>(scene);
    auto attacker = CountryOf(scene, "DE");
    auto defender = CountryOf(scene, "FR");
    if (!popUp || !attacker || !defender) return;
    // The order matters: the attacker's flag goes first, the defender's second.
    popUp->Initialize(attacker->LoadFlag(), defender->LoadFlag());
    popUp->gameObject()->SetActive(true);
}

ENGINE_REGISTER(ScreenshotMode::Registrar("skin_offer", Skin));
ENGINE_REGISTER(ScreenshotMode::Registrar("lost_region", LostRegion));

}  // namespace
