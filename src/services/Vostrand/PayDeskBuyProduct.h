#pragma once
// Lets a button buy a product id by web payment: Buy hands it to PayDesk.
#include <string>

#include "engine/scene/Component.h"

namespace Vostrand {

class PayDeskBuyProduct : public Engine::Component {
public:
    static bool Buy(const std::string& a_sku);
};

}  // namespace Vostrand
