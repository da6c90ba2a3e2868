/*
 * Shows or hides the privacy button each time the component is enabled and routes its clicks to
 * StartupServices. Both paths look the services up afresh, so with none running the button is
 * hidden and a click does nothing.
 */
#include "services/Startup/UICMPSettingsButton.h"

#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "engine/services/Consent.h"
#include "engine/ui/Button.h"
#include "services/Startup/StartupServices.h"

namespace TQ::SDK {

bool UICMPSettingsButton::IsGDPR() {
    auto* services = StartupServices::Instance();
    return services && services->Consent() && services->Consent()->PrivacyOptionsRequired();
}

void UICMPSettingsButton::Awake() {
    if (auto* button = _button.Get())
        button->onClick.Add([] {
            if (auto* services = StartupServices::Instance()) services->ShowPrivacyOptions();
        });
}

// Consent is not watched between enables, so a changed requirement shows at the next one.
// SetActive runs only on a difference.
void UICMPSettingsButton::OnEnable() {
    if (auto* button = _button.Get())
        if (button->gameObject()->ActiveSelf() != IsGDPR()) button->gameObject()->SetActive(IsGDPR());
}

void UICMPSettingsButton::Reflect(Engine::TypeBuilder<UICMPSettingsButton>& t) { t.Field("_button", &UICMPSettingsButton::_button); }

}  // namespace TQ::SDK

ENGINE_TYPE(TQ::SDK::UICMPSettingsButton, "TQ.SDK.UICMPSettingsButton", Engine::Component);
