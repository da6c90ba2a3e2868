/*
 * Answers the offers' purchase questions by forwarding to the store purchaser and the purchase
 * front, keeping no state of its own. Each query checks that the purchaser exists before asking
 * for its instance, so it can be called before the store is up.
 */
#include "services/UI/OfferPurchases.h"

#include "engine/core/Registration.h"
#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "services/InApps/MobileInAppPurchaser.h"
#include "services/InApps/PurchaseManager.h"
#include "services/UI/IAPButton.h"

namespace TQ::UI {

using Vostrand::InApps::MobileInAppPurchaser;
using Vostrand::InApps::PurchaseManager;

// The error text is written only on failure. The price and currency are copied out, so the caller
// keeps no pointer into the purchaser's catalogue.
std::optional<OfferPurchases::Product> OfferPurchases::GetProduct(const std::string& sku, std::string& error) const {
    if (!MobileInAppPurchaser::Exist()) {
        error = "no store purchaser";
        return std::nullopt;
    }
    auto& purchaser = MobileInAppPurchaser::Instance();
    if (!purchaser.IsInitialized()) {
        error = "the store is not initialized";
        return std::nullopt;
    }
    const Engine::StoreProduct* product = purchaser.GetProduct(sku);
    if (!product) {
        error = "no product " + sku;
        return std::nullopt;
    }
    return Product{product->priceString, product->isoCurrencyCode};
}

// An existing IAPButton is reused, so attaching again changes its product instead of adding a
// second component that would also buy on the click.
void OfferPurchases::AttachIAPButton(Engine::GameObject& buttonObject, const std::string& sku) {
    auto* button = buttonObject.GetComponent<TQ::UI::IAPButton>();
    if (!button) button = buttonObject.AddComponent<TQ::UI::IAPButton>();
    button->Setup(sku, true);
}

OfferPurchases::PurchaseResultEvent& OfferPurchases::OnPurchaseResult() { return PurchaseManager::e_onPurchaseResult; }

bool OfferPurchases::StoreReady() const { return MobileInAppPurchaser::Exist() && MobileInAppPurchaser::Instance().IsInitialized(); }

}  // namespace TQ::UI

namespace {
TQ::UI::OfferPurchases s_offerPurchases;
}  // namespace

ENGINE_REGISTER([] {
    TQ::Offers::IInAppPurchases::Install(&s_offerPurchases);
    return 0;
}());
