#pragma once
// The offer of an unexplored region: its inspection price on the pay button, and a button
// that pays with a rewarded ad instead. Open while its object is on; the view pushes the
// price and hands in the two actions.
#include <functional>
#include <string>

#include "engine/scene/Ref.h"
#include "framework/UI/Base/IUIElementType.h"

namespace Engine {
class Button;
class Label;
}  // namespace Engine

namespace TQ::UI {

class InspectionOfferPanel : public Engine::Component, public IUIElementType {
public:
    // Queries
    bool IsShown() const;
    // The price as shown; "" before the first offer.
    std::string PriceText() const;

    // Changes
    void Show(const std::string& price);
    void Hide();
    void RegisterPayCallback(std::function<void()> callback);
    void RegisterAdCallback(std::function<void()> callback);

    static void Reflect(Engine::TypeBuilder<InspectionOfferPanel>& t);

private:
    Engine::Ref<Engine::Label> _priceText;
    Engine::Ref<Engine::Button> _payButton;
    Engine::Ref<Engine::Button> _adButton;
};

}  // namespace TQ::UI
