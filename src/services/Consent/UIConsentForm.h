#pragma once
// The consent form in the window: four switches (ad storage, ad personalization, ad user
// data, analytics), all off until the player turns them on, and "Accept all", "Reject all"
// and "Save" side by side. Shown while the consent service's form waits for an answer.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Engine {
class Button;
class GameObject;
class LocalConsent;
class Toggle;
}  // namespace Engine

namespace TQ::SDK {

class UIConsentForm : public Engine::Component {
public:
    UIConsentForm() = default;

    void Bind(Engine::LocalConsent* consent);
    bool IsShown() const;

    void Awake() override;
    void Update() override;

    static void Reflect(Engine::TypeBuilder<UIConsentForm>& t);

private:
    void Refresh();

    Engine::Ref<Engine::GameObject> _panel;
    Engine::Ref<Engine::Toggle> _adStorage;
    Engine::Ref<Engine::Toggle> _adPersonalization;
    Engine::Ref<Engine::Toggle> _adUserData;
    Engine::Ref<Engine::Toggle> _analytics;
    Engine::Ref<Engine::Button> _acceptAll;
    Engine::Ref<Engine::Button> _rejectAll;
    Engine::Ref<Engine::Button> _save;
    Engine::LocalConsent* _consent = nullptr;
    bool _wasVisible = false;
};

}  // namespace TQ::SDK
