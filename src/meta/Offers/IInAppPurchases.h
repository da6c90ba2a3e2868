#pragma once
// The purchase side as the offers see it: the store's products (MobileInAppPurchaser.GetProduct),
// purchase buttons (IAPButton.Setup) and the purchase results (PurchaseManager.e_onPurchaseResult).
// The running purchase services install theirs; without one no product can be read.
#include <optional>
#include <string>

#include "engine/core/Event.h"

namespace Engine {
class GameObject;
}

namespace TQ::Offers {

class IInAppPurchases {
public:
    struct Product {
        std::string localizedPriceString;
        std::string isoCurrencyCode;
    };
    using PurchaseResultEvent = Engine::Event<const std::string&, bool>;

    virtual ~IInAppPurchases() = default;
    // The product, or nullopt with the reason in error.
    virtual std::optional<Product> GetProduct(const std::string& sku, std::string& error) const = 0;
    // Adds a purchase button for sku to the object: a click on its button buys it.
    virtual void AttachIAPButton(Engine::GameObject& buttonObject, const std::string& sku) = 0;
    // (sku, success), once per purchase.
    virtual PurchaseResultEvent& OnPurchaseResult() = 0;
    // The store has initialised: a product read now gives its real answer.
    virtual bool StoreReady() const = 0;

    static IInAppPurchases* Current() { return s_current; }
    static void Install(IInAppPurchases* purchases) { s_current = purchases; }
    static void Uninstall(IInAppPurchases* purchases) {
        if (s_current == purchases) s_current = nullptr;
    }

private:
    static inline IInAppPurchases* s_current = nullptr;
};

}  // namespace TQ::Offers
