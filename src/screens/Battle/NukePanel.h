#pragma once
// The nuke launch confirmation: approve and cancel buttons for the controllers' listeners
// and the target's power. DisableReturnButton hides the cancel button for the next opening
// only: each time the panel is switched on the request is used up.
#include <string>

#include "engine/scene/Ref.h"
#include "framework/UI/Base/IUIElementType.h"
#include "gameplay/Services/ScreensServices.h"

namespace Engine {
class Button;
class Label;
}  // namespace Engine

namespace TQ::UI {

class NukePanel : public Engine::Component, public IUIElementType, public TQ::Gameplay::Services::INukePanel {
public:
    static constexpr const char* PowerIcon = "<sprite=30 tint>";

    NukePanel() = default;

    bool IsShown() const override;
    Engine::Button* ApproveButton() const override;
    Engine::Button* CancelButton() const override;

    void SetShown(bool shown) override;
    void SetRegionPowerText(const std::string& power) override;
    void DisableReturnButton() { _disableReturnButton = true; }

    void OnEnable() override;
    static void Reflect(Engine::TypeBuilder<NukePanel>& t);

private:
    Engine::Ref<Engine::Button> _cancelButton;
    Engine::Ref<Engine::Button> _approveButton;
    Engine::Ref<Engine::Label> _regionPower;
    bool _disableReturnButton = false;
};

}  // namespace TQ::UI
