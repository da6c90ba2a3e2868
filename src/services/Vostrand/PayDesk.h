#pragma once
// The front of the web payment flow as the purchase front sees it: BuyProduct hands a product
// id to the flow, whose end arrives through e_onPurchaseResult. The flow itself plugs in with
// SetSeller; without one no web payment is possible and the purchase ends at once as failed.
#include <functional>
#include <string>

#include "engine/core/Event.h"

namespace Vostrand {

class PayDesk {
public:
    using Seller = std::function<bool(const std::string& sku)>;

    static inline Engine::Event<const std::string&, bool> e_onPurchaseResult;
    static inline Engine::Event<const std::string&> e_onError;
    // A create request went out (bundle id, sku); a payment page opened (url, purchase id).
    static inline Engine::Event<const std::string&, const std::string&> e_onPurchaseRequest;
    static inline Engine::Event<const std::string&, const std::string&> e_onPurchaseRoutine;

    static bool BuyProduct(const std::string& sku);
    // The flow that sells; an empty function removes it.
    static void SetSeller(Seller seller);
    static bool HasSeller();
};

}  // namespace Vostrand
