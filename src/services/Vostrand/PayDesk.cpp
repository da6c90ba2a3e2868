#include "services/Vostrand/PayDesk.h"

#include "engine/core/Log.h"

namespace Vostrand {
namespace {
// Never destroyed: a seller owned by an object that outlives this file's statics (a runtime
// torn down at exit) still clears it from its destructor.
PayDesk::Seller& CurrentSeller() {
    static auto* seller = new PayDesk::Seller;
    return *seller;
}
}  // namespace

bool PayDesk::BuyProduct(const std::string& sku) {
    if (sku.empty()) return false;
    if (auto& seller = CurrentSeller()) return seller(sku);
    Engine::Log::Error("[PayDesk] Web payments are not available: {}", sku);
    e_onPurchaseResult.Invoke(sku, false);
    return true;
}

void PayDesk::SetSeller(Seller seller) { CurrentSeller() = std::move(seller); }
bool PayDesk::HasSeller() { return static_cast<bool>(CurrentSeller()); }

}  // namespace Vostrand
