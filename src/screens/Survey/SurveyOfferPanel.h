#pragma once
// The offer of an unexplored region, floating over it: the price on every cost label
// (followed by the coin symbol), an inspect button usable only when the wallet can pay, a
// watch-an-ad button shown only when it cannot, and a close button. Its object is on
// exactly while the controller wants it (show state) and its region is in view (visible
// state).
#include <glm/vec2.hpp>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Ref.h"
#include "framework/UI/Base/IUIElementType.h"

namespace Engine {
class Button;
class Label;
}  // namespace Engine

namespace TQ::UI {

class InspectionPanel : public Engine::Component, public IUIElementType {
public:
    // Queries
    bool Active() const { return _showState && _visibleState; }
    bool ShowState() const { return _showState; }
    bool VisibleState() const { return _visibleState; }
    const std::string& CoinSymbol() const { return _coinSymbol; }
    Engine::Button* InspectButton() const;
    Engine::Button* AdInspectButton() const;
    Engine::Button* CloseButton() const;
    const std::vector<Engine::Ref<Engine::Label>>& CostTexts() const { return _inspectionCostText; }

    // Changes
    void Show(const std::string& cost, bool canPay);
    void Hide();
    void SetVisible(bool visible);
    // Puts the panel's pivot on a screen point (pixels); the panel is anchored at its parent's middle.
    void SetScreenPosition(const glm::vec2& screen);
    // Replaces the listeners of both inspect buttons: inspect calls it with false, the ad button with true.
    void SetInspectionCallback(std::function<void(bool)> callback);
    void SetCloseCallback(std::function<void()> callback);

    static void Reflect(Engine::TypeBuilder<InspectionPanel>& t);

private:
    void Refresh();

    std::string _coinSymbol = "<sprite=0>";
    Engine::Ref<Engine::Button> _closeButton;
    Engine::Ref<Engine::Button> _inspectButton;
    Engine::Ref<Engine::Button> _ADinspectButton;
    std::vector<Engine::Ref<Engine::Label>> _inspectionCostText;
    bool _showState = false;
    bool _visibleState = false;
};

}  // namespace TQ::UI
