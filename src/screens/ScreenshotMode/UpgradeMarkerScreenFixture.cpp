// Screenshot mode "upgrade_markers": Germany as the player's country at the regions band,
// its regions typed by turns economic and factory, and a wallet change a few frames in, once
// the visible regions are known, so the markers stand over the capital and the regions.
#include "engine/core/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/sequences/Sequence.h"
#include "framework/Economy/Currency/Wallet.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/UI/Base/UIContainer.h"
#include "gameplay/Controllers/PlayerCountryHandler.h"
#include "gameplay/Services/ScreensServices.h"
#include "presentation/CameraSystem/CameraController.h"
#include "presentation/CameraSystem/CameraMovementComponent.h"
#include "screens/ScreenshotMode/ScreenshotMode.h"
#include "world/Countries/RegionMetaData.h"
#include "world/Countries/RegionTypes.h"
#include "world/Planet/PlanetSystem.h"

namespace TQ::UI {

namespace {

// Suspends for ten frames and looks the wallet up after the wait, so no pointer is held across it.
// Without a wallet nothing is paid.
Engine::Sequence PayInLater() {
    co_await Engine::WaitFrames(10);
    if (auto* wallet = TQ::Gameplay::Currency::Wallet::Instance()) wallet->Add(TQ::Gameplay::Currency::ResourceType::Soft, 100000.0f);
}

void UpgradeMarkers(ScreenshotMode::Scene& scene) {
    ScreenshotMode::HideCountryChoice(scene);
    auto* player = SystemHandlerExtension::GetEntitySystemComponent<TQ::Gameplay::Controllers::PlayerCountryHandler>(scene.systems);
    // A country that is already chosen stays; Germany is selected for a player who has none.
    if (player && !player->PlayerCountry()) {
        player->SelectCountryByKey("DE");
        player->ApprovePlayerCountry();
    }
    if (auto* planet = scene.systems.GetSystemOfType<TQ::Gameplay::Planet::PlanetSystem>())
        for (const auto& region : planet->Regions) region->SetExplored(true);
    if (player && player->PlayerCountry()) {
        bool economic = true;
        for (const auto& region : player->PlayerCountry()->Regions()) {
            // A region that already has a type keeps it, yet the flag below still flips, so the
            // turns follow the position in the list. With the second of four regions typed
            // beforehand, the first and third become economic and the fourth a factory.
            if (!RegionTypes::Of(*region)) {
                // The explicit MetaDataValue gives both branches one type; shared pointers to two
                // different region types would not convert to each other.
                MetaDataValue type = economic ? MetaDataValue(std::make_shared<EconomicRegionType>()) : std::make_shared<FactoryRegionType>();
                region->AddMetaData(RegionMetaData::Type, type, true);
            }
            economic = !economic;
        }
    }
    auto* camera = scene.systems.GetSystemOfType<TQ::Gameplay::CameraSystem::CameraController>();
    TQ::Gameplay::CameraSystem::CameraMovementComponent* movement = nullptr;
    if (camera && camera->TryGetEntityComponent(movement) && movement) {
        movement->SetMaxZoom(1.0f);
        // Current and target zoom get the same value, so the camera is not left with a zoom still
        // to travel.
        movement->SetCurrentZoom(0.4f);
        movement->SetTargetZoom(0.4f);
    }
    // The fixture returns while the payment is still waiting; the runtime carries the sequence on.
    scene.runtime.StartSequence(PayInLater());
}

ENGINE_REGISTER(ScreenshotMode::Registrar("upgrade_markers", UpgradeMarkers));

}  // namespace

}  // namespace TQ::UI
