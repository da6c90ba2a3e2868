#pragma once
// Store buttons: IAPButton buys its product id through the purchase front; with
// purchaseOnClick a click on the button of the same object buys. The outcome arrives later
// through PurchaseManager::e_onPurchaseResult.
#include <string>

#include "engine/scene/Component.h"

namespace TQ::UI {

class IAPButtonBase : public Engine::Component {
public:
    const std::string& SKU() const { return sku; }
    virtual void Purchase() = 0;

    void Start() override;
    static void Reflect(Engine::TypeBuilder<IAPButtonBase>& t);

protected:
    bool purchaseOnClick = false;
    std::string sku;
};

class IAPButton : public IAPButtonBase {
public:
    // Before the object starts, so the click wiring sees the values.
    void Setup(std::string sku, bool purchaseOnClick);
    void Purchase() override;

    static void Reflect(Engine::TypeBuilder<IAPButton>& t);
};

}  // namespace TQ::UI
