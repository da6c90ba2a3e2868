#pragma once
// The purchase side handed to the offers: products from the store purchaser, purchase buttons
// that buy through the purchase front, and the front's results. Installed at start; it answers
// "no store purchaser" until the purchase services run.
#include "meta/Offers/IInAppPurchases.h"

namespace TQ::UI {

class OfferPurchases : public TQ::Offers::IInAppPurchases {
public:
    std::optional<Product> GetProduct(const std::string& sku, std::string& error) const override;
    void AttachIAPButton(Engine::GameObject& buttonObject, const std::string& sku) override;
    PurchaseResultEvent& OnPurchaseResult() override;
    bool StoreReady() const override;
};

}  // namespace TQ::UI
