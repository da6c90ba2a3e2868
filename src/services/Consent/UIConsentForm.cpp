/*
 * Keeps the form's switches, buttons and panel in step with the consent service given to Bind.
 * Awake attaches the listeners: a switch writes its field of the service's draft, a button calls
 * one answer method of the service. Refresh runs from Bind, Awake and Update and shows or hides
 * the panel by what FormVisible returns. The form itself remembers only whether it was visible at
 * the last refresh.
 */
#include "services/Consent/UIConsentForm.h"

#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "engine/services/Consent.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"

namespace TQ::SDK {

// May come before or after Awake, since the listeners read _consent when they fire. With null the
// panel hides.
void UIConsentForm::Bind(Engine::LocalConsent* consent) {
    _consent = consent;
    Refresh();
}

bool UIConsentForm::IsShown() const {
    auto* panel = _panel.Get();
    return panel && panel->ActiveSelf();
}

void UIConsentForm::Awake() {
    Engine::WeakRef<UIConsentForm> self(this);
    // A pointer to member picks the draft field, so one lambda serves the four switches. The weak
    // reference lets a listener outlive the form and then do nothing.
    auto onDraft = [self](bool Engine::ConsentChoices::*field) {
        return [self, field](bool on) {
            auto* form = self.Get();
            if (form && form->_consent) form->_consent->Draft().*field = on;
        };
    };
    if (auto* t = _adStorage.Get()) t->onValueChanged.Add(onDraft(&Engine::ConsentChoices::adStorage));
    if (auto* t = _adPersonalization.Get()) t->onValueChanged.Add(onDraft(&Engine::ConsentChoices::adPersonalization));
    if (auto* t = _adUserData.Get()) t->onValueChanged.Add(onDraft(&Engine::ConsentChoices::adUserData));
    if (auto* t = _analytics.Get()) t->onValueChanged.Add(onDraft(&Engine::ConsentChoices::analytics));
    auto onAnswer = [self](void (Engine::LocalConsent::*answer)()) {
        return [self, answer] {
            // The answer may end the scene and the form with it: nothing of the form is read after it.
            auto* form = self.Get();
            Engine::LocalConsent* consent = form ? form->_consent : nullptr;
            // A click that comes once the form no longer waits is dropped, so one form is not
            // answered twice.
            if (consent && consent->FormVisible()) (consent->*answer)();
        };
    };
    if (auto* b = _acceptAll.Get()) b->onClick.Add(onAnswer(&Engine::LocalConsent::AcceptAll));
    if (auto* b = _rejectAll.Get()) b->onClick.Add(onAnswer(&Engine::LocalConsent::RejectAll));
    if (auto* b = _save.Get()) b->onClick.Add(onAnswer(&Engine::LocalConsent::Save));
    Refresh();
}

void UIConsentForm::Update() { Refresh(); }

void UIConsentForm::Refresh() {
    bool visible = _consent && _consent->FormVisible();
    // Only the change from hidden to visible loads the switches. SetIsOnWithoutNotify keeps this
    // from running the listeners that write the draft.
    if (visible && !_wasVisible) {
        // A new form opens with the draft as it stands: all off on a first answer.
        const auto& draft = _consent->Draft();
        if (auto* t = _adStorage.Get()) t->SetIsOnWithoutNotify(draft.adStorage);
        if (auto* t = _adPersonalization.Get()) t->SetIsOnWithoutNotify(draft.adPersonalization);
        if (auto* t = _adUserData.Get()) t->SetIsOnWithoutNotify(draft.adUserData);
        if (auto* t = _analytics.Get()) t->SetIsOnWithoutNotify(draft.analytics);
    }
    _wasVisible = visible;
    // Compared first, so SetActive runs on a change and not every frame.
    if (auto* panel = _panel.Get(); panel && panel->ActiveSelf() != visible) panel->SetActive(visible);
}

void UIConsentForm::Reflect(Engine::TypeBuilder<UIConsentForm>& t) {
    t.Field("_panel", &UIConsentForm::_panel)
        .Field("_adStorage", &UIConsentForm::_adStorage)
        .Field("_adPersonalization", &UIConsentForm::_adPersonalization)
        .Field("_adUserData", &UIConsentForm::_adUserData)
        .Field("_analytics", &UIConsentForm::_analytics)
        .Field("_acceptAll", &UIConsentForm::_acceptAll)
        .Field("_rejectAll", &UIConsentForm::_rejectAll)
        .Field("_save", &UIConsentForm::_save);
}

}  // namespace TQ::SDK

ENGINE_TYPE(TQ::SDK::UIConsentForm, "TQ.SDK.UIConsentForm", Engine::Component);
