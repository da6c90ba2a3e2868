/*
 * Forwards a product id to the static PayDesk front and registers the component with the engine's
 * type reflection.
 */
#include "services/Vostrand/PayDeskBuyProduct.h"

#include "engine/core/TypeReflection.h"
#include "services/Vostrand/PayDesk.h"

namespace Vostrand {

bool PayDeskBuyProduct::Buy(const std::string& a_sku) { return PayDesk::BuyProduct(a_sku); }

}  // namespace Vostrand

ENGINE_TYPE(Vostrand::PayDeskBuyProduct, "Vostrand.PayDeskBuyProduct", Engine::Component);
