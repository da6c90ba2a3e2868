#pragma once
// The choice between spending an ad-skip ticket and watching the advertisement ("ad_skip_panel").
#include <functional>

#include "engine/scene/Ref.h"
#include "framework/UI/Base/UIPanel.h"
#include "gameplay/Services/ScreensServices.h"

namespace Engine {
class Button;
}

namespace TQ::UI {

class ADSkipPanel : public UIPanel, public TQ::Gameplay::Services::IADSkipPanel {
public:
    static constexpr const char* PanelKey = "ad_skip_panel";

    ADSkipPanel() = default;

    // Each button runs its action when the action is not empty; further calls add more.
    void Initialize(std::function<void()> useTicket, std::function<void()> watchAd) override;
    void Show() override;
    void Hide() override;

    static void Reflect(Engine::TypeBuilder<ADSkipPanel>& t);

private:
    Engine::Ref<Engine::Button> _useSkipButton;
    Engine::Ref<Engine::Button> _watchADButton;
};

}  // namespace TQ::UI
