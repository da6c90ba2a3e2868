/*
 * Shows the purchase overlay and passes the player's input back through two callbacks. Toggle
 * opens or closes it and decides by the presence of an input callback whether the contact field is
 * visible; Submit checks the text and uses that callback up; WaitingConfirmation then turns on the
 * waiting part. Update only spins the loader. Widget references are tested before use, so a
 * template lacking one loses just that function.
 */
#include "services/Vostrand/UIPayDeskPaymentRoutine.h"

#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

namespace Vostrand {

void UIPayDeskPaymentRoutine::Awake() {
    // The widget handlers capture a weak reference instead of this, so an event after the
    // component's end does nothing.
    Engine::WeakRef<UIPayDeskPaymentRoutine> self(this);
    if (auto* cancel = m_cancelButon.Get())
        cancel->onClick.Add([self] {
            if (auto* o = self.Get(); o && o->_cancel) o->_cancel();
        });
    if (auto* confirm = m_inputButton.Get())
        confirm->onClick.Add([self] {
            if (auto* o = self.Get()) o->Submit();
        });
    if (auto* input = m_input.Get())
        input->onEndEdit.Add([self](const std::string&) {
            if (auto* o = self.Get()) o->Submit();
        });
}

void UIPayDeskPaymentRoutine::OnEnable() {
    if (auto* error = m_errorText.Get()) error->SetActive(false);
    if (auto* input = m_input.Get()) input->SetTextWithoutNotify("");
}

bool UIPayDeskPaymentRoutine::IsShown() const { return gameObject() && gameObject()->ActiveSelf(); }

void UIPayDeskPaymentRoutine::Toggle(bool a_on, const std::string& a_sku, InputCallback a_inputCallback) {
    m_currentSku = a_sku;
    if (auto* waiting = m_waitingConfirmation.Get()) waiting->SetActive(false);
    gameObject()->SetActive(a_on);
    // Closing passes a null callback, which also disarms a Submit that comes late.
    m_inputCallback = std::move(a_inputCallback);
    if (auto* parent = m_emailOrPhoneInputParent.Get()) parent->SetActive(static_cast<bool>(m_inputCallback));
}

void UIPayDeskPaymentRoutine::WaitingConfirmation() {
    if (auto* waiting = m_waitingConfirmation.Get()) waiting->SetActive(true);
}

void UIPayDeskPaymentRoutine::Submit() {
    // The button and the end of editing both call Submit, so one press may cause two calls; the
    // second finds no callback and stops here.
    if (!m_inputCallback) return;
    auto* input = m_input.Get();
    // A missing field reads as empty text, which fails the check below.
    const std::string text = input ? input->Text() : std::string();
    if (!PayDeskSeller::IsValidPhoneOrEmail(text)) {
        if (auto* error = m_errorText.Get()) error->SetActive(true);
        // The contact is the player's own: never in the log.
        Engine::Log::Error("Phone or email is invalid: ");
        return;
    }
    if (auto* error = m_errorText.Get()) error->SetActive(false);
    if (auto* parent = m_emailOrPhoneInputParent.Get()) parent->SetActive(false);
    // One contact per purchase: the callback goes with its use.
    auto callback = std::move(m_inputCallback);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly. This comes
    // before the call because the callback can lead back into Toggle when the send fails.
    m_inputCallback = nullptr;
    callback(m_currentSku, text);
}

void UIPayDeskPaymentRoutine::Update() {
    auto* loader = m_loaderIcon.Get();
    if (!loader) return;
    _loaderAngle -= LoaderDegreesPerSecond * Engine::Time::DeltaTime();
    // At 90 degrees a second a 0.1 s frame takes off 9: -355 becomes -364 and wraps to -4. Without
    // the wrap the float would keep growing and lose precision.
    if (_loaderAngle <= -360) _loaderAngle += 360;
    loader->SetRotationZ(_loaderAngle);
}

void UIPayDeskPaymentRoutine::Reflect(Engine::TypeBuilder<UIPayDeskPaymentRoutine>& t) {
    // The strings are separate from the C++ names: renaming a member leaves them as they are,
    // while editing a string changes the registered field. Run-time state such as the SKU and the
    // callbacks is not registered.
    t.Field("m_cancelButon", &UIPayDeskPaymentRoutine::m_cancelButon)
        .Field("m_loaderIcon", &UIPayDeskPaymentRoutine::m_loaderIcon)
        .Field("m_waitingConfirmation", &UIPayDeskPaymentRoutine::m_waitingConfirmation)
        .Field("m_emailOrPhoneInputParent", &UIPayDeskPaymentRoutine::m_emailOrPhoneInputParent)
        .Field("m_input", &UIPayDeskPaymentRoutine::m_input)
        .Field("m_inputButton", &UIPayDeskPaymentRoutine::m_inputButton)
        .Field("m_errorText", &UIPayDeskPaymentRoutine::m_errorText);
}

}  // namespace Vostrand

ENGINE_TYPE(Vostrand::UIPayDeskPaymentRoutine, "Vostrand.UIPayDeskPaymentRoutine", Engine::Component);
