#pragma once
// The pop-up naming the last enemy country. Its button runs OnClicked and its close
// button OnClosed, each when set; the template names the two buttons.
#include <functional>
#include <string>

#include "engine/scene/Ref.h"
#include "framework/UI/Base/IUIElementType.h"
#include "gameplay/Services/ScreensServices.h"

namespace Engine {
class Button;
class Label;
}  // namespace Engine

namespace TQ::UI {

class LastCountryPopUP : public Engine::Component, public IUIElementType, public TQ::Gameplay::Services::ILastCountryPopUP {
public:
    LastCountryPopUP() = default;

    void SetName(const std::string& name) override;
    void SetVisible(bool visible) override;
    void SetScreenPosition(const glm::vec2& screen) override;
    void SetHandlers(std::function<void()> clicked, std::function<void()> closed) override {
        OnClicked = std::move(clicked);
        OnClosed = std::move(closed);
    }
    void Click();
    void Close();

    std::function<void()> OnClicked;
    std::function<void()> OnClosed;

    void Awake() override;
    static void Reflect(Engine::TypeBuilder<LastCountryPopUP>& t);

private:
    Engine::Ref<Engine::Label> _countryNameText;
    Engine::Ref<Engine::Button> _button;
    Engine::Ref<Engine::Button> _closeButton;
};

}  // namespace TQ::UI
