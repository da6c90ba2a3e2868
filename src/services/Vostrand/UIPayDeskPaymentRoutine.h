#pragma once
// The web payment overlay: asks for the buyer's e-mail or phone when the flow gives an input
// callback (a valid text is stored as typed and handed on; an invalid one shows the message),
// then waits for the payment with a turning loader and a cancel button.
#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "services/Vostrand/PayDeskSeller.h"

namespace Engine {
class Button;
class GameObject;
class InputField;
class RectTransform;
}  // namespace Engine

namespace Vostrand {

class UIPayDeskPaymentRoutine : public Engine::Component, public IPayDeskOverlay {
public:
    static constexpr const char* TemplatePath = "Store/PayDeskOverlay";
    static constexpr float LoaderDegreesPerSecond = 90;

    void Toggle(bool a_on, const std::string& a_sku, InputCallback a_inputCallback) override;
    void WaitingConfirmation() override;
    // The cancel button's action (the flow's CancelPaymentRoutine).
    void SetCancel(std::function<void()> cancel) { _cancel = std::move(cancel); }
    bool IsShown() const;
    const std::string& CurrentSku() const { return m_currentSku; }

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    static void Reflect(Engine::TypeBuilder<UIPayDeskPaymentRoutine>& t);

private:
    void Submit();

    Engine::Ref<Engine::Button> m_cancelButon;
    Engine::Ref<Engine::RectTransform> m_loaderIcon;
    Engine::Ref<Engine::GameObject> m_waitingConfirmation;
    Engine::Ref<Engine::GameObject> m_emailOrPhoneInputParent;
    Engine::Ref<Engine::InputField> m_input;
    Engine::Ref<Engine::Button> m_inputButton;
    Engine::Ref<Engine::GameObject> m_errorText;
    std::string m_currentSku;
    InputCallback m_inputCallback;
    std::function<void()> _cancel;
    float _loaderAngle = 0;
};

}  // namespace Vostrand
