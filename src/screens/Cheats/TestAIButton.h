#pragma once
// The developer button that starts an enemy attack at once. Developer builds only.
#include <functional>

#include "engine/scene/Ref.h"
#include "framework/UI/Base/IUIElementType.h"
#include "gameplay/Services/ScreensServices.h"

namespace Engine {
class Button;
}

namespace TQ::UI {

class TestAIButton : public Engine::Component, public IUIElementType, public TQ::Gameplay::Services::ITestAIButton {
public:
    void SubscribeOnClick(std::function<void()> action) override;

    static void Reflect(Engine::TypeBuilder<TestAIButton>& t);

private:
    Engine::Ref<Engine::Button> _button;
};

}  // namespace TQ::UI
