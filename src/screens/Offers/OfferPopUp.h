#pragma once
// The view of one offer: an optional approve and an optional reject button whose presses
// go back to the offer queue through two plain callbacks. The pop-up decides nothing.
#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Engine {
class Button;
class Label;
}  // namespace Engine

namespace TQ::UI {

class OfferPopUp : public Engine::Component {
public:
    using Callback = std::function<void()>;

    // Adds approve to the approve button's listeners and reject to the reject button's;
    // a missing button is skipped and listeners already there stay.
    virtual void SetUpCallbacks(Callback approve, Callback reject);
    // Runs every listener of the button as a press would; nothing without the button.
    virtual void ForceApprove();
    virtual void ForceReject();

    Engine::Button* ApproveButton() const;
    Engine::Button* RejectButton() const;

    static void Reflect(Engine::TypeBuilder<OfferPopUp>& t);

protected:
    Engine::Ref<Engine::Button> rejectButton;
    Engine::Ref<Engine::Button> approveButton;
};

// The restore-army pop-up: the amount to restore, written as given.
class ArmyByADOfferPopUp : public OfferPopUp {
public:
    void UpdateIncome(const std::string& text);
    static void Reflect(Engine::TypeBuilder<ArmyByADOfferPopUp>& t);

private:
    Engine::Ref<Engine::Label> _incomeText;
};

}  // namespace TQ::UI
