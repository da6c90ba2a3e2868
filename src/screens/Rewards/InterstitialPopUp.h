#pragma once
// The countdown shown before an interstitial advertisement, with a reward text and a
// purchase button. A plain view: showing it raises no menu event.
#include <functional>
#include <string>

#include "engine/scene/Ref.h"
#include "framework/UI/Base/IUIElementType.h"

namespace Engine {
class Button;
class Image;
class Label;
}  // namespace Engine

namespace TQ::UI {

class InterstitialPopUp : public Engine::Component, public IUIElementType {
public:
    InterstitialPopUp() = default;

    void Show();
    void Hide();
    // The countdown arrow's fill.
    void UpdateProgress(float progress);
    void SetReward(const std::string& reward);
    void RegisterPurchaseCallback(std::function<void()> callback);

    static void Reflect(Engine::TypeBuilder<InterstitialPopUp>& t);

private:
    Engine::Ref<Engine::Button> _purchaseButton;
    Engine::Ref<Engine::Image> _arrowImage;
    Engine::Ref<Engine::Label> _rewardText;
};

}  // namespace TQ::UI
