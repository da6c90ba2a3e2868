// Screenshot modes of the skin shop: "skins" (the shop as it opens, on the hats tab) and
// "skins_flags" (the flags tab, the second page). One hat and one flag are owned and worn.
#include "engine/core/Registration.h"
#include "engine/scene/GameObject.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/UI/Base/UIContainer.h"
#include "gameplay/Services/ScreensServices.h"
#include "meta/Skins/SkinShop.h"
#include "screens/ScreenshotMode/ScreenshotMode.h"
#include "screens/Skins/SkinShopPanel.h"

namespace TQ::Gameplay::Skins {

namespace {

using TQ::UI::ScreenshotMode;

SkinShop* Open(ScreenshotMode::Scene& scene) {
    if (auto* choice = dynamic_cast<Engine::Component*>(scene.container.GetElementByType<Services::ISelectCountryPanel>()))
        choice->gameObject()->SetActive(false);
    SkinShop* shop = nullptr;
    if (!SystemHandlerExtension::TryGetEntitySystemComponent(scene.systems, shop) || !shop) return nullptr;
    shop->UnlockFullSkinItem(SkinType::Hat, "CROWN", true);
    shop->UnlockFullSkinItem(SkinType::Flag, "FR", true);
    shop->Show();
    return shop;
}

void Hats(ScreenshotMode::Scene& scene) { Open(scene); }

void Flags(ScreenshotMode::Scene& scene) {
    SkinShop* shop = Open(scene);
    auto* panel = shop ? shop->Panel() : nullptr;
    if (!panel) return;
    panel->ChangeTab(int(SkinType::Flag));
    panel->NextPage();
}

ENGINE_REGISTER(ScreenshotMode::Registrar("skins", Hats));
ENGINE_REGISTER(ScreenshotMode::Registrar("skins_flags", Flags));

}  // namespace

}  // namespace TQ::Gameplay::Skins
