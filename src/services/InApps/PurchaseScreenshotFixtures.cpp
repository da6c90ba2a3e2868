// Screenshot-mode fixture of the local store: its purchase dialog over the game, showing the
// skip tickets pack from the shipped catalogue.
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "screens/ScreenshotMode/ScreenshotMode.h"
#include "services/InApps/StorePurchaseDialog.h"

namespace Vostrand::InApps {
namespace {

void PurchaseDialog(TQ::UI::ScreenshotMode::Scene& scene) {
    auto text = Engine::Assets::ReadText(Engine::StoreCatalogue::AssetPath);
    std::string error;
    auto catalogue = text ? Engine::StoreCatalogue::Parse(*text, error) : std::nullopt;
    const auto* pack = catalogue ? catalogue->Find("tq.skips_pack_1") : nullptr;
    auto* root = scene.runtime.Instantiate(StorePurchaseDialog::TemplatePath);
    auto* dialog = root ? root->GetComponent<StorePurchaseDialog>() : nullptr;
    if (!pack || !dialog) {
        Engine::Log::Error("Screenshot mode: no store catalogue or purchase dialog {}", error);
        return;
    }
    dialog->Show(pack->titles.at("en"), pack->priceString, [](bool) {});
}

ENGINE_REGISTER(TQ::UI::ScreenshotMode::Registrar("purchase_dialog", PurchaseDialog));

}  // namespace
}  // namespace Vostrand::InApps
