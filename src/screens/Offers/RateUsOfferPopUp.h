#pragma once
// The rating request: a slider whose face follows it ("emo" of the animator), a second
// close button, and a panel asking why that a mail button could open.
#include <functional>

#include "screens/Offers/OfferPopUp.h"

namespace Engine {
class Animator;
class Slider;
}  // namespace Engine

class RateUsOfferPopUp : public TQ::UI::OfferPopUp {
public:
    std::function<void()> OnMailClicked;

    // The slider's value without its fraction.
    int SliderValue() const;
    void SetUpCallbacks(Callback approve, Callback reject) override;
    // Below 1 the slider moves to 1; "emo" becomes the whole-number value.
    void ChangeEmo(float value);
    void MailMode();
    void MailUrl();

    void Awake() override;
    static void Reflect(Engine::TypeBuilder<RateUsOfferPopUp>& t);

private:
    Engine::Ref<Engine::Slider> slider;
    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<Engine::GameObject> whypanel;
    Engine::Ref<Engine::GameObject> mainpanel;
    Engine::Ref<Engine::Button> secondRejectButton;
};
