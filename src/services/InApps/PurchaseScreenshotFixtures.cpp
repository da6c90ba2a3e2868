// Screenshot-mode fixtures of the purchase side: the local store's purchase dialog over the
// game, showing the skip tickets pack from the shipped catalogue; the web payment overlay
// asking for a contact, and waiting for the payment.
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "screens/ScreenshotMode/ScreenshotMode.h"
#include "services/InApps/StorePurchaseDialog.h"
#include "services/Vostrand/UIPayDeskPaymentRoutine.h"

namespace Vostrand::InApps {
namespace {

// Builds the dialog from catalogue data alone, without a purchaser or a running store. A missing
// catalogue, pack, template or component ends in one log entry and no dialog.
void PurchaseDialog(TQ::UI::ScreenshotMode::Scene& scene) {
    auto text = Engine::Assets::ReadText(Engine::StoreCatalogue::AssetPath);
    std::string error;
    // Parse fills error on its own failures; when the asset text is missing, error stays empty and
    // the log line shows only the general message.
    auto catalogue = text ? Engine::StoreCatalogue::Parse(*text, error) : std::nullopt;
    const auto* pack = catalogue ? catalogue->Find("tq.skips_pack_1") : nullptr;
    auto* root = scene.runtime.Instantiate(StorePurchaseDialog::TemplatePath);
    auto* dialog = root ? root->GetComponent<StorePurchaseDialog>() : nullptr;
    if (!pack || !dialog) {
        Engine::Log::Error("Screenshot mode: no store catalogue or purchase dialog {}", error);
        return;
    }
    // The answer is ignored, so pressing a button in the dialog buys nothing.
    dialog->Show(pack->titles.at("en"), pack->priceString, [](bool) {});
}

// Shared by the two payment scenes. Returns null after logging when the template or its component
// is missing, so callers must test the result.
Vostrand::UIPayDeskPaymentRoutine* Overlay(TQ::UI::ScreenshotMode::Scene& scene) {
    auto* root = scene.runtime.Instantiate(Vostrand::UIPayDeskPaymentRoutine::TemplatePath);
    auto* overlay = root ? root->GetComponent<Vostrand::UIPayDeskPaymentRoutine>() : nullptr;
    if (!overlay) Engine::Log::Error("Screenshot mode: no payment overlay");
    return overlay;
}

void PaymentContact(TQ::UI::ScreenshotMode::Scene& scene) {
    // The callback takes the two strings and drops them, so no payment starts from this scene.
    if (auto* overlay = Overlay(scene)) overlay->Toggle(true, "tq.hard_pack_rub", [](const std::string&, const std::string&) {});
}

void PaymentWaiting(TQ::UI::ScreenshotMode::Scene& scene) {
    if (auto* overlay = Overlay(scene)) {
        // The overlay is opened for the product first and then moved on to waiting. No callback is
        // given, since this scene does not submit a contact.
        overlay->Toggle(true, "tq.hard_pack_rub", nullptr);
        overlay->WaitingConfirmation();
    }
}

// The functions are local to this file, so these registrations are the way to reach them. The
// string is the scene's name and must match what the caller asks for.
ENGINE_REGISTER(TQ::UI::ScreenshotMode::Registrar("purchase_dialog", PurchaseDialog));
ENGINE_REGISTER(TQ::UI::ScreenshotMode::Registrar("payment_contact", PaymentContact));
ENGINE_REGISTER(TQ::UI::ScreenshotMode::Registrar("payment_waiting", PaymentWaiting));

}  // namespace
}  // namespace Vostrand::InApps
