#pragma once
// The settings panel's "Privacy choices" button: shown only where the consent region needs a
// form (IsGDPR); it opens the same form again with the stored choices.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Engine {
class Button;
}

namespace TQ::SDK {

class UICMPSettingsButton : public Engine::Component {
public:
    UICMPSettingsButton() = default;

    static bool IsGDPR();

    void Awake() override;
    void OnEnable() override;

    static void Reflect(Engine::TypeBuilder<UICMPSettingsButton>& t);

private:
    Engine::Ref<Engine::Button> _button;
};

}  // namespace TQ::SDK
