#pragma once
// Receipt helpers: the signed purchase text and its signature out of a store receipt.
#include <string>

#include "engine/services/LocalStore.h"
#include "services/Vostrand/VrReceipt.h"

namespace Vostrand {

class ExtensionMethods {
public:
    static VrReceipt GetReceipt(const Engine::StoreProduct& product);
    // Both "empty" when the receipt or its payload does not parse.
    static void StoreNamePurcahseInfoSignature(const Engine::StoreProduct& product, std::string& purchaseInfo,
                                               std::string& signature);
    static std::string RemoveQuotes(const std::string& str);
    static std::string RemoveAllWhitespacesAndNewLines(const std::string& InString);
};

}  // namespace Vostrand
