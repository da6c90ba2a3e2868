/*
 * Ties the rating slider to the animated face, gives the reject action a second button and
 * switches from the main panel to the one asking why.
 */
#include "screens/Offers/RateUsOfferPopUp.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

void RateUsOfferPopUp::Awake() {
    Engine::WeakRef<RateUsOfferPopUp> self(this);
    if (auto* s = slider.Get()) s->onValueChanged.Add([self](float v) { if (auto* p = self.Get()) p->ChangeEmo(v); });
}

int RateUsOfferPopUp::SliderValue() const {
    auto* s = slider.Get();
    // The fraction is cut, not rounded, so 3.7 gives 3; without a slider the result is 0.
    return s ? int(std::trunc(s->Value())) : 0;
}

void RateUsOfferPopUp::SetUpCallbacks(Callback approve, Callback reject) {
    // Both are passed as copies, because reject is still needed for the second button below.
    OfferPopUp::SetUpCallbacks(approve, reject);
    if (auto* b = secondRejectButton.Get(); b && reject) b->onClick.Add(std::move(reject));
}

void RateUsOfferPopUp::ChangeEmo(float value) {
    if (value < 1) {
        value = 1;
        // Set without notifying, since a notification would call ChangeEmo again from inside
        // itself. A value of 0.4 becomes 1, while 4.9 stays on the slider and reaches the animator
        // as 4.
        if (auto* s = slider.Get()) s->SetValueWithoutNotify(1);
    }
    if (auto* a = animator.Get()) a->SetInteger("emo", int(std::trunc(value)));
}

void RateUsOfferPopUp::MailMode() {
    if (auto* main = mainpanel.Get()) main->SetActive(false);
    if (auto* why = whypanel.Get()) why->SetActive(true);
}

void RateUsOfferPopUp::MailUrl() {
    if (OnMailClicked) OnMailClicked();
}

void RateUsOfferPopUp::Reflect(Engine::TypeBuilder<RateUsOfferPopUp>& t) {
    t.Field("slider", &RateUsOfferPopUp::slider)
        .Field("animator", &RateUsOfferPopUp::animator)
        .Field("whypanel", &RateUsOfferPopUp::whypanel)
        .Field("mainpanel", &RateUsOfferPopUp::mainpanel)
        .Field("secondRejectButton", &RateUsOfferPopUp::secondRejectButton);
}

ENGINE_TYPE(RateUsOfferPopUp, "RateUsOfferPopUp", TQ::UI::OfferPopUp);
