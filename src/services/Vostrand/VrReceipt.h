#pragma once
// What the payment analytics reports of a store purchase.
#include <string>

#include "engine/services/LocalStore.h"

namespace Vostrand {

struct VrReceipt {
    std::string SKU;
    Engine::StoreProduct Product;
    std::string Signature = "empty";
    std::string Data = "empty";
};

}  // namespace Vostrand
