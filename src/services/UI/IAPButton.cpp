/*
 * Wires a click to Purchase at start and hands the product id to PurchaseManager. purchaseOnClick
 * is read once, in Start, while sku is read at each purchase, so a later Setup changes what is
 * bought but not the wiring.
 */
#include "services/UI/IAPButton.h"

#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "services/InApps/PurchaseManager.h"

namespace TQ::UI {

void IAPButtonBase::Start() {
    if (!purchaseOnClick) return;
    auto* button = GetComponent<Engine::Button>();
    if (!button) return;
    // The handler belongs to the button's event, so it holds a weak reference and does nothing
    // once this component is gone.
    Engine::WeakRef<IAPButtonBase> self(this);
    button->onClick.Add([self] {
        if (auto* b = self.Get()) b->Purchase();
    });
}

void IAPButtonBase::Reflect(Engine::TypeBuilder<IAPButtonBase>& t) {
    t.Field("purchaseOnClick", &IAPButtonBase::purchaseOnClick).Field("sku", &IAPButtonBase::sku);
}

void IAPButton::Setup(std::string a_sku, bool a_purchaseOnClick) {
    sku = std::move(a_sku);
    purchaseOnClick = a_purchaseOnClick;
}

void IAPButton::Purchase() { Vostrand::InApps::PurchaseManager::BuyProduct(sku); }

void IAPButton::Reflect(Engine::TypeBuilder<IAPButton>&) {}

}  // namespace TQ::UI

ENGINE_TYPE(TQ::UI::IAPButtonBase, "TQ.UI.IAPButtonBase", Engine::Component);
ENGINE_TYPE(TQ::UI::IAPButton, "TQ.UI.IAPButton", TQ::UI::IAPButtonBase);
